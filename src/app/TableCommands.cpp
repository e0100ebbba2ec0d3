#include "app/TableCommands.h"

#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "output/StationFile.h"

namespace tavo {

bool TypeIntoTable(Program& program, const std::string& key) {
    StationTable& table = program.station.table;
    const int row = table.currentRow;
    const int column = table.currentColumn;
    std::string text = table.Cell(row, column);
    if (key == "Backspace") {
        if (!text.empty()) text.pop_back();
    } else if (key == "Space") {
        text += ' ';
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               static_cast<unsigned char>(key[0]) < 127) {
        text += key;
    } else {
        return false;
    }
    if (row < 1) return true;
    // Said as it is typed: a value its station-file column cannot keep would come back otherwise.
    const std::string misfit = StationFileMisfit(column, text);
    if (!misfit.empty() && key != "Backspace") {
        Ask(program, misfit, std::string(kColumnTitles[static_cast<std::size_t>(column)]), Buttons::OK,
            Icon::Warning);
        return true;
    }
    table.SetCell(row, column, text);
    return true;
}

void RelocateToCurrentCell(Program& program) {
    const StationTable& table = program.station.table;
    const int row = table.currentRow;
    const int column = table.currentColumn;
    // The title row holds no sample to measure.
    if (row < 1 || row >= kTableRows) return;
    if (Ask(program, std::string(kRelocateQuestion), std::string(kRelocateTitle), Buttons::YesNo,
            Icon::Critical) != Answer::Yes)
        return;
    if (Ask(program, std::string(kRelocateWarning), std::string(kRelocateWarningTitle), Buttons::YesNo,
            Icon::Critical) != Answer::Yes)
        return;
    program.station.CurrentRow = static_cast<short>(row);
    RunState& run = program.run;
    if (column == kColRb) {
        RunStep(program) = std::string(kStepLoadStationSample);
        run.ChartColour = kMagenta;
        run.AwaitingRa = false;
    } else if (column == kColRa) {
        RunStep(program) = std::string(kStepAcidify);
        run.ChartColour = kBlue;
        run.AwaitingRa = true;
    }
}

}  // namespace tavo
