#include "app/TableCommands.h"

#include <algorithm>
#include <string>

#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "output/StationFile.h"

namespace tavo {
namespace {

// The station's last row: its own samples, then the ones "Add a sample" put after them.
int LastSampleRow(const Program& program) {
    const StationState& station = program.station;
    int last = std::clamp<int>(station.SampleCount, 0, kMaxSamples);
    while (last < kMaxSamples && !station.table.Cell(last + 1, kColSample).empty()) ++last;
    return last;
}

// A row below the station's samples would give the reading log a line without station or sample
// and the station file empty sample lines up to it.
void TellNoSampleThere(Program& program, int row) {
    Ask(program,
        "Row " + std::to_string(row) + " holds no sample of this station (it has " +
            std::to_string(LastSampleRow(program)) +
            " samples), so the logging stays where it is.  To read another sample, choose \"Add a sample\" "
            "in the "
            "What's Next dialog.",
        std::string(kRelocateTitle), Buttons::OK, Icon::None);
}

}  // namespace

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
    if (row > LastSampleRow(program)) {
        TellNoSampleThere(program, row);
        return;
    }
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
