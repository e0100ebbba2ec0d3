#include "app/WhatsNextDialog.h"

#include <string_view>

#include "acquisition/ModeOptions.h"
#include "calibration/CalibrationRun.h"
#include "common/Text.h"
#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/RunSteps.h"
#include "output/PigmentCalculation.h"
#include "output/StationSave.h"
#include "station/StationTableOperations.h"
#include "station/StationTransitions.h"

namespace tavo {
namespace {

constexpr std::string_view kCancelQuestion = "ARE YOU SURE YOU WANT TO CANCEL/ABORT?! Y/N?";
constexpr std::string_view kCancelTitle = "DUMPING DATA!!!";
constexpr std::string_view kBlankQuestion = "Run Another Begin Blank = Y or End Blank = N";
constexpr std::string_view kBlankTitle = "Begin or End Blank?";
constexpr std::string_view kCoprosQuestion = "Run Another Set of Begin Copros = Y or End Copros = N";
constexpr std::string_view kCoprosTitle = "Begin or End Copros?";
constexpr std::string_view kNotSavedTitle = "Station Not Saved";

constexpr std::string_view kProgressSaving = "Printing and Saving Data...";
constexpr std::string_view kProgressSavingToEnd = "Printing And Saving Data...";
constexpr std::string_view kProgressLoading = "Loading Next Station...";

constexpr std::string_view kStepLoadSample = "Load Sample";
constexpr std::string_view kTipLoadSample = "Load Sample then click here when stable";
constexpr std::string_view kTextLoadSample = "Load Sample then press <spacebar> or <click> when stable";
constexpr std::string_view kTipLoadBlank = "Load Blank then click here when stable";
constexpr std::string_view kTextLoadBlank = "Load Blank then press <spacebar> or <click> when stable";
constexpr std::string_view kTipLoadStandard = "Load Standard then click here when stable";
constexpr std::string_view kTextLoadStandard = "Load Standard then press <spacebar> or <click> when stable";
constexpr std::string_view kOptionEndStandard = "EndStnd";
constexpr std::string_view kOptionCopros = "Copros";

constexpr int kBlankOption = 0;
constexpr int kStandardOption = 1;
constexpr int kCoprosOption = 2;
constexpr int kSamplesOption = 3;

// "OK" runs a choice with the progress window and the reading displays emptied; a double click
// runs it without them.
enum class Via { OK, DoubleClick };

Screen& Dialog(Program& program) {
    return program.screens.frmWhatsNext;
}

void ShowProgress(Program& program) {
    Screen& progress = program.screens.frmProgress;
    if (progress.controls.empty()) BuildProgressScreen(progress);
    ProgressText(program).text = std::string(kProgressFirstText);
    ShowForm(program, progress);
    program.host.Refresh();
}

void SetProgress(Program& program, std::string_view text) {
    ProgressText(program).text = std::string(text);
    program.host.Refresh();
}

// "OK" stays disabled while a station is saved and the next one loaded: no second save starts.
void BeginLongChoice(Program& program) {
    WhatsNextOK(program).enabled = false;
    ShowProgress(program);
}

void EndLongChoice(Program& program) {
    WhatsNextOK(program).enabled = true;
    HideForm(program, program.screens.frmProgress);
}

// The readings exist only on the screen (and in the reading logs) when the station file was not
// written: moving on is the analyst's decision, not the save's.
bool MayGoOn(Program& program, const SaveResult& saved, std::string_view goingOn) {
    if (saved.stationFileWritten) return true;
    return Ask(program,
               "Station " + program.station.ProcNumber + " was not written to its station file.  " +
                   std::string(goingOn) +
                   "  No keeps the station on the screen so that it can be saved again.",
               std::string(kNotSavedTitle), Buttons::YesNo, Icon::Warning) == Answer::Yes;
}

void SetStep(Program& program, std::string_view step, std::string_view toolTip, std::string_view text) {
    RunStep(program) = std::string(step);
    SetActionToolTip(program, toolTip);
    SetInstruction(program, text);
}

// False when the analyst kept the station that could not be saved.
// The processing number of a CAL run about to be saved, whose calibration window opens after it.
std::string CalibrationRunOf(Program& program) {
    return IsCalibrationRunName(StaInfo(program, 1).text) ? program.station.ProcNumber : std::string();
}

bool NextStation(Program& program, Via via) {
    const bool ok = via == Via::OK;
    if (ok) BeginLongChoice(program);
    const std::string calibrationRun = CalibrationRunOf(program);
    const SaveResult saved = SaveStation(program);
    if (ok) SetProgress(program, kProgressSaving);
    program.host.EndDocument();
    if (!MayGoOn(program, saved, "Load the next station anyway?")) {
        if (ok) EndLongChoice(program);
        return false;
    }
    RecordStationInConfiguration(program);
    LoadNextStation(program);
    if (ok) SetProgress(program, kProgressLoading);
    program.run.RunMode = std::string(kModeSample);
    SelectModeOption(program, kSamplesOption);
    if (ok) {
        ModeOption(program, kBlankOption).text = std::string(kOptionEndBlank);
        ModeOption(program, kCoprosOption).text = std::string(kOptionEndCopros);
    }
    SetStep(program, kStepLoadSample, kTipLoadSample, kTextLoadSample);
    if (ok) {
        ClearReadingDisplays(program);
        EndLongChoice(program);
    }
    if (!calibrationRun.empty() && saved.stationFileWritten) RequestCalibration(program, calibrationRun);
    return true;
}

void AddASample(Program& program) {
    program.run.RunMode = std::string(kModeAdded);
    AddSample(program);
}

void EndBlank(Program& program, Via via) {
    program.run.RunMode = std::string(kModeBlank);
    SelectModeOption(program, kBlankOption);
    RunStep(program) = std::string(kStepLoadBlank);
    SetActionToolTip(program, kTipLoadBlank);
    if (via == Via::DoubleClick) {
        Control& option = ModeOption(program, kBlankOption);
        option.text = std::string(kOptionEndBlank);
        const Answer answer =
            Ask(program, std::string(kBlankQuestion), std::string(kBlankTitle), Buttons::YesNo, Icon::None);
        option.text = std::string(answer == Answer::Yes ? kOptionBeginBlank : kOptionEndBlank);
        SetInstruction(program, kTextLoadBlank);
        return;
    }
    SetInstruction(program, kTextLoadBlank);
    ClearReadingDisplays(program);
    SelectWhatsNextChoice(program, kPrintSaveChoice);  // preselected when the end blank is saved
}

void EndStandard(Program& program, Via via) {
    program.run.RunMode = std::string(kModeStandard);
    SetStep(program, kStepLoadLowStandard, kTipLoadStandard, kTextLoadStandard);
    Control& option = ModeOption(program, kStandardOption);
    if (via == Via::DoubleClick) option.text = std::string(kOptionEndStandard);
    SelectModeOption(program, kStandardOption);
    option.text = std::string(kOptionEndStandard);
    if (via == Via::OK) ClearReadingDisplays(program);
}

void EndCopros(Program& program, Via via) {
    program.run.RunMode = std::string(kModeCopros);
    const std::string step = LoadCoproStep(program.shared.LowCoproId);
    SetStep(program, step, step + " then click here when stable",
            step + " then press <spacebar> or <click> when stable");
    Control& option = ModeOption(program, kCoprosOption);
    if (via == Via::DoubleClick) {
        const Answer answer =
            Ask(program, std::string(kCoprosQuestion), std::string(kCoprosTitle), Buttons::YesNo, Icon::None);
        option.text = std::string(answer == Answer::Yes ? kOptionCopros : kOptionEndCopros);
        SelectModeOption(program, kCoprosOption);
        return;
    }
    SelectModeOption(program, kCoprosOption);
    option.text = std::string(kOptionEndCopros);
    ClearReadingDisplays(program);
}

// "Print/Save" through "OK" saves, records the station and ends the program; a double click only
// saves and prints. False when the analyst keeps a station that could not be saved.
bool PrintSave(Program& program, Via via) {
    if (via == Via::DoubleClick) {
        const std::string calibrationRun = CalibrationRunOf(program);
        const SaveResult saved = SaveStation(program);
        program.host.EndDocument();
        if (!calibrationRun.empty() && saved.stationFileWritten) RequestCalibration(program, calibrationRun);
        return true;
    }
    BeginLongChoice(program);
    const SaveResult saved = SaveStation(program);
    SetProgress(program, kProgressSavingToEnd);
    program.host.EndDocument();
    if (!MayGoOn(program, saved, "End the program anyway?")) {
        EndLongChoice(program);
        return false;
    }
    RecordStationInConfiguration(program);
    EndLongChoice(program);
    EndProgram(program, 0);
    return true;
}

// Saves, records the station, closes the port and ends the program. False when the analyst keeps a
// station that could not be saved.
bool QuitProgram(Program& program, Via via) {
    const bool ok = via == Via::OK;
    if (ok) BeginLongChoice(program);
    const SaveResult saved = SaveStation(program);
    program.host.EndDocument();
    if (!MayGoOn(program, saved, "End the program anyway?")) {
        if (ok) EndLongChoice(program);
        return false;
    }
    RecordStationInConfiguration(program);
    if (ok) EndLongChoice(program);
    EndProgram(program, 0);
    return true;
}

// Runs a choice; false when the dialog is to stay open.
bool Apply(Program& program, int choice, Via via) {
    switch (choice) {
        case kNextStationChoice:
            return NextStation(program, via);
        case kAddSampleChoice:
            AddASample(program);
            return true;
        case kEndBlankChoice:
            EndBlank(program, via);
            return true;
        case kEndStandardChoice:
            EndStandard(program, via);
            return true;
        case kEndCoprosChoice:
            EndCopros(program, via);
            return true;
        case kPrintSaveChoice:
            return PrintSave(program, via);
        case kQuitChoice:
            return QuitProgram(program, via);
        default:
            return false;
    }
}

void Finish(Program& program, bool hide) {
    if (hide && !program.ended) HideForm(program, Dialog(program));
}

// The Ra a key replaces when the step is a load step: the sample just saved while "OK" has the
// focus, the current one while a choice (or the dialog) has it.
int LoadStepRaRow(Program& program) {
    const int row = program.station.CurrentRow;
    return Dialog(program).focus == "cmdOK" ? row - 1 : row;
}

void PlaceRa(Program& program, int row, const std::string& value) {
    if (row < 1 || row >= kTableRows) return;  // never the title row
    WriteCell(program, row, kColRa, value);
    ComputeReplacedRow(program, row);
}

void OnClick(Program& program, Control& control) {
    if (control.name == "cmdOK") WhatsNextOKClicked(program);
    if (control.name == "cmdCancel") WhatsNextCancelClicked(program);
    if (control.name == "mnuPrinterSelect") program.host.SelectPrinter();
}

void OnDblClick(Program& program, Control& control) {
    if (control.name == "Option1") WhatsNextChoiceDoubleClicked(program, control.index);
}

}  // namespace

void LoadWhatsNext(Program& program) {
    Screen& screen = Dialog(program);
    if (screen.controls.empty()) BuildWhatsNextScreen(screen, program.configuration);
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.handlers.dblClick = &OnDblClick;
    screen.handlers.key = &WhatsNextKey;
}

void OpenWhatsNext(Program& program) {
    LoadWhatsNext(program);
    ShowForm(program, Dialog(program));
}

void SelectWhatsNextChoice(Program& program, int index) {
    if (index < 0 || index >= kWhatsNextChoices) return;
    LoadWhatsNext(program);
    SelectOption(Dialog(program), WhatsNextChoiceOption(program, index));
}

void WhatsNextOKClicked(Program& program) {
    const int choice = SelectedWhatsNextChoice(program);
    Finish(program, Apply(program, choice, Via::OK));
}

void WhatsNextChoiceDoubleClicked(Program& program, int index) {
    Finish(program, Apply(program, index, Via::DoubleClick));
}

void WhatsNextCancelClicked(Program& program) {
    if (Ask(program, std::string(kCancelQuestion), std::string(kCancelTitle), Buttons::YesNoCancel,
            Icon::Critical) != Answer::Yes)
        return;
    HideForm(program, Dialog(program));
    program.host.RaiseWindow(program.screens.frmAquire.name);
}

bool WhatsNextKey(Program& program, const std::string& key) {
    if (key != "F5" && key != "F7") return false;
    Screen& aquire = program.screens.frmAquire;
    const std::string value = key == "F5" ? aquire.At("txtStats", 1).text : aquire.At("txtReading").text;
    const std::string& step = RunStep(program);
    const int row = program.station.CurrentRow;
    if (step == kStepAcidify) {
        if (row >= 1 && row < kTableRows) WriteCell(program, row, kColRb, value);
    } else if (step == kStepLoadLowStandard) {
        BlankBox(program, 0).text = value;
    } else if (step == kStepLoadHighStandard) {
        BlankBox(program, 2).text = value;
    } else if (step == kStepLoadFirstSample) {
        BlankBox(program, 3).text = value;
    } else if (StartsWith(step, "What")) {
        PlaceRa(program, row, value);
    } else if (StartsWith(step, "Load")) {
        PlaceRa(program, LoadStepRaRow(program), value);
    }
    return true;
}

}  // namespace tavo
