#include "app/RunButtons.h"

#include <array>
#include <optional>

#include "acquisition/ModeOptions.h"
#include "acquisition/ReadingLog.h"
#include "app/WhatsNextDialog.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/RunSteps.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

constexpr std::string_view kSkippedReading = "-99.000";
constexpr std::string_view kNothingToSkip =
    "Nothing is being read, so Skip has nothing to skip: choose what comes next in the What's Next dialog.";
constexpr std::string_view kSkippedBox = "-99.00";
constexpr int kRbField = 7;
constexpr int kRaField = 8;
constexpr int kSkipLineLastField = 8;

Control& PauseButton(Program& program) {
    return program.screens.frmAquire.At("cmdPause");
}

void FocusAction(Program& program) {
    EnterControl(program, program.screens.frmAquire, Command1(program));
}

struct BackStep {
    std::string after;
    Rgb colour;
    bool clearAwaitingRa = false;
    bool blankMode = false;  // back from the copros to the blank: the blank is read in its own mode
};

std::optional<BackStep> BackStepOf(const Program& program, const std::string& step) {
    const std::string& low = program.shared.LowCoproId;
    const std::string& high = program.shared.HighCoproId;
    const std::string station(kStepLoadStationSample);
    const std::string reading(kStepReadingSample);
    if (step == kStepReadingSample || step == "Reading Rb") return BackStep{station, kMagenta};
    // The Rb was only offered: left set, the next offer would file this reading as the Ra.
    if (step == kStepSaveRb) return BackStep{reading, kGreen, true};
    if (step == kStepAcidify || step == kStepAcidified) return BackStep{reading, kGreen, true};
    if (step == kStepReadingRa) return BackStep{std::string(kStepAcidify), kBlue};
    if (step == kStepSaveRa) return BackStep{std::string(kStepReadingRa), kBlue};
    if (step == kStepReadingBeginBlank) return BackStep{std::string(kStepLoadBlank), kMagenta};
    if (step == ReadingCoproStep(low)) return BackStep{LoadCoproStep(low), kMagenta};
    if (step == ReadingCoproStep(high)) return BackStep{LoadCoproStep(high), kMagenta};
    if (step == LoadCoproStep(low)) return BackStep{std::string(kStepLoadBlank), kMagenta, false, true};
    if (step == LoadCoproStep(high)) return BackStep{LoadCoproStep(low), kMagenta};
    return std::nullopt;
}

void SetBoxes(Program& program, std::initializer_list<int> boxes) {
    for (int box : boxes) BlankBox(program, box).text = std::string(kSkippedBox);
}

void SkipSample(Program& program) {
    StationState& station = program.station;
    const int row = station.CurrentRow;
    if (station.table.Cell(row, kColRb).empty()) {
        WriteCell(program, row, kColRb, kSkippedReading);
        ForgetReadTime(program, row, kColRb);
    }
    station.records.SetField(row + 4, kRbField, station.table.Cell(row, kColRb));
    WriteCell(program, row, kColRa, kSkippedReading);
    ForgetReadTime(program, row, kColRa);
    station.records.SetField(row + 4, kRaField, station.table.Cell(row, kColRa));
    ReaderState& reader = program.reader;
    reader.RunningMean = 0.0f;
    reader.ReadCount = 0;
    reader.RingIndex = 0;
    program.screens.frmAquire.At("txtStats", 0).text.clear();
    program.run.ChartColour = kRed;
    AppendToReadingLogs(program, RecordLine(program, row, kSkipLineLastField), kSkippedMark);
    // The skipped sample used no vial: the next one takes its number.
    const int vial = static_cast<int>(WholeNumberOf(station.table.Cell(row, kColVial)));
    if (station.CurrentRow < station.SampleCount) {
        ++station.CurrentRow;
        RunStep(program) = std::string(kStepLoadNextSample);
    } else {
        RunStep(program) = std::string(kStepWhatsNext);
        OpenWhatsNext(program);
    }
    // A lab run's vials are numbered on their own: each row keeps its number.
    if (!IsLabRun(program)) RenumberVials(program, station.CurrentRow, vial);
}

// A copro is skipped at its load step and while it is read or offered for saving alike: a copro
// reading is never filed as a sample's.
void SkipCopro(Program& program) {
    const std::string& step = RunStep(program);
    const std::string& low = program.shared.LowCoproId;
    const std::string& high = program.shared.HighCoproId;
    const bool reading = step == ReadingCoproStep(low) || step == SaveCoproStep(low) ||
                         step == ReadingCoproStep(high) || step == SaveCoproStep(high);
    // The readings of the copro skipped are not counted towards the next one.
    if (reading) program.reader.ReadCount = 0;
    if (step == LoadCoproStep(low) || step == ReadingCoproStep(low) || step == SaveCoproStep(low)) {
        SetBoxes(program, {6, 7});
        RunStep(program) = LoadCoproStep(high);
    } else if (step == LoadCoproStep(high) || step == ReadingCoproStep(high) || step == SaveCoproStep(high)) {
        SetBoxes(program, {8, 9});
        RunStep(program) = std::string(kStepLoadStationSample);
        program.run.RunMode = std::string(kModeSample);
    }
}

}  // namespace

void PauseOrResume(Program& program) {
    Control& button = PauseButton(program);
    if (button.text == kStepPause) {
        button.text = std::string(kStepResume);
        button.toolTip = "Click to resume the reading";
        program.run.pausedInstruction = Instructions(program).text;
        SetInstruction(program, kPausedInstruction);
        program.run.paused = true;
    } else if (button.text == kStepResume) {
        EndPause(program);
    }
}

void EndPause(Program& program) {
    Control& button = PauseButton(program);
    if (!program.run.paused && button.text == kStepPause) return;
    button.text = std::string(kStepPause);
    button.toolTip = "Click to pause the sample reading";
    SetInstruction(program, program.run.pausedInstruction);
    program.run.paused = false;
}

void StepBack(Program& program) {
    if (const auto back = BackStepOf(program, RunStep(program))) {
        // In the copros' mode "Load Blank" would lead nowhere: the blank option takes the run back.
        if (back->blankMode) {
            SelectModeOption(program, 0);
            program.run.RunMode = std::string(kModeBlank);
        }
        RunStep(program) = back->after;
        program.run.ChartColour = back->colour;
        if (back->clearAwaitingRa) program.run.AwaitingRa = false;
    }
    FocusAction(program);
}

void SkipCurrent(Program& program) {
    const std::string mode = program.run.RunMode;
    if (StartsWith(RunStep(program), "What")) {
        // The station is read to its end: the last sample's readings stay as they were saved.
        SetInstruction(program, kNothingToSkip);
    } else if (mode == kModeSample) {
        SkipSample(program);
    } else if (mode == kModeBlank) {
        SetBoxes(program, {0, 1});
        RunStep(program) = LoadCoproStep(program.shared.LowCoproId);
        program.run.RunMode = std::string(kModeCopros);
    } else if (mode == kModeCopros) {
        SkipCopro(program);
    } else if (mode == kModeStandard) {
        SetBoxes(program, {2, 3, 4, 5});
        RunStep(program) = std::string(kStepLoadStationSample);
        program.run.RunMode = std::string(kModeSample);
    }
    if (!program.ended) FocusAction(program);
}

void QuitRun(Program& program) {
    if (Ask(program, std::string(kQuitRunQuestion), std::string(kQuitRunQuestion), Buttons::YesNoCancel,
            Icon::Critical) != Answer::Yes)
        return;
    program.host.CloseSerial();
    HideForm(program, program.screens.frmAquire);
    EndProgram(program, 0);
}

}  // namespace tavo
