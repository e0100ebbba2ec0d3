#pragma once

#include <string>

namespace tavo {

struct Program;

inline constexpr int kWhatsNextPrintSave = 5;  // the What's Next choice "Print/Save"

// Windows that the subsystems open without knowing the window code: the windows layer attaches
// its openers at start (AttachWindows); a request with nothing attached does nothing.
struct WindowRequests {
    void (*whatsNext)(Program&) = nullptr;
    void (*whatsNextChoice)(Program&, int) = nullptr;
    void (*createBase)(Program&) = nullptr;
    void (*recalcDialog)(Program&) = nullptr;
    void (*restoreRun)(Program&) = nullptr;
    void (*calibration)(Program&, const std::string& procNumber) = nullptr;
};

// Shows the What's Next dialog without waiting for it.
void RequestWhatsNext(Program& program);
// Selects one of the What's Next choices (0 "&Next Station" .. 6 "Quit").
void RequestWhatsNextChoice(Program& program, int index);
// Opens the base-file creation form.
void RequestCreateBase(Program& program);
// Shows the recalculate-or-reload dialog.
void RequestRecalcDialog(Program& program);
// Offers to put back the readings that the reading log holds and the station file does not.
void RequestRestoreRun(Program& program);
// Opens the calibration window of a saved CAL run, beside the program's own windows.
void RequestCalibration(Program& program, const std::string& procNumber);

}  // namespace tavo
