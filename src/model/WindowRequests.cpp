#include "model/WindowRequests.h"

#include "model/Program.h"

namespace tavo {

void RequestWhatsNext(Program& program) {
    if (program.windows.whatsNext) program.windows.whatsNext(program);
}

void RequestWhatsNextChoice(Program& program, int index) {
    if (program.windows.whatsNextChoice) program.windows.whatsNextChoice(program, index);
}

void RequestCreateBase(Program& program) {
    if (program.windows.createBase) program.windows.createBase(program);
}

void RequestRecalcDialog(Program& program) {
    if (program.windows.recalcDialog) program.windows.recalcDialog(program);
}

void RequestRestoreRun(Program& program) {
    if (program.windows.restoreRun) program.windows.restoreRun(program);
}

void RequestCalibration(Program& program, const std::string& procNumber) {
    if (program.windows.calibration) program.windows.calibration(program, procNumber);
}

}  // namespace tavo
