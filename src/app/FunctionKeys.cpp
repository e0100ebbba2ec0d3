#include "app/FunctionKeys.h"

#include <array>

#include "acquisition/ModeOptions.h"
#include "app/AcquisitionScreen.h"
#include "app/ChangeStepDialog.h"
#include "app/RemarksDialog.h"
#include "app/ReplaceReading.h"
#include "app/RunButtons.h"
#include "common/NumberOf.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"
#include "output/PigmentCalculation.h"
#include "output/StationSave.h"
#include "station/StationTableOperations.h"
#include "station/StationTransitions.h"

namespace tavo {
namespace {

constexpr int kSamplesOption = 3;
constexpr std::array<std::string_view, 4> kOptionModes = {kModeBlank, kModeStandard, kModeCopros,
                                                          kModeSample};

bool AskedYes(Program& program, std::string_view text, std::string_view title, Buttons buttons, Icon icon) {
    return Ask(program, std::string(text), std::string(title), buttons, icon) == Answer::Yes;
}

// Recalculating, restarting and resetting throw work away: only a deliberate Yes does it.
bool AskedYesNotByEnter(Program& program, std::string_view text, std::string_view title, Buttons buttons,
                        Icon icon) {
    return AskEnterNo(program, std::string(text), std::string(title), buttons, icon) == Answer::Yes;
}

void AllowRaAboveRb(Program& program) {
    if (!AskedYes(program, "Do you want to allow Ra > Rb?", "Override?", Buttons::YesNoCancel, Icon::None))
        return;
    if (SelectedModeOption(program) != kSamplesOption || RunStep(program) != kStepAcidified) return;
    const float average = static_cast<float>(NumberOf(program.screens.frmAquire.At("txtReading").text));
    if (average > program.run.SavedRb) {
        RunStep(program) = std::string(kStepReadingRa);
        program.run.RaAboveRbAllowed = true;
    }
    SetInstruction(program, "Manual overide; Ra is higher than Rb but who cares.");
}

void AskChangeStep(Program& program) {
    if (AskedYes(program, "Do you want to reset the current process to another? Y/N", "Change step?",
                 Buttons::YesNo, Icon::Critical))
        OpenChangeStep(program);
}

void Recalculate(Program& program) {
    if (!AskedYesNotByEnter(program, "Recalculate all values? Y/N", "Recalculate?", Buttons::YesNo,
                            Icon::Critical))
        return;
    const std::string& mode = program.run.RunMode;
    if (mode == kModeReload || mode == kModeBlank)
        RecalculateStation(program);
    else
        ComputeSampleRow(program);
}

void Restart(Program& program) {
    if (!AskedYesNotByEnter(program, "Restart? Y/N", "Do you want to start over?", Buttons::YesNo,
                            Icon::Critical))
        return;
    RunStep(program) = std::string(kStepLoadBlank);
    program.reader.ReadCount = 0;
    program.run.ChartColour = kMagenta;
    ModeOption(program, 0).text = std::string(kOptionBeginBlank);
    SelectModeOption(program, 0);
}

// The windows that belong to the run being reset go with it.
void CloseRunWindows(Program& program) {
    Screens& screens = program.screens;
    for (Screen* screen :
         {&screens.frmChangeStep, &screens.frmRemarks, &screens.frmWhatsNext, &screens.frmRecalc})
        if (screen->visible) HideForm(program, *screen);
    screens.frmChangeStep.loaded = false;
}

}  // namespace

void SaveDatalog(Program& program) {
    if (!AskedYes(program, kSaveQuestion, kSaveTitle, Buttons::YesNoCancel, Icon::None)) return;
    const SaveResult saved = SaveStation(program);
    program.host.EndDocument();
    if (!saved.stationFileWritten) {
        // Recording it would move tavo.cfg on to the next station with this one unsaved.
        Ask(program,
            "Station " + program.station.ProcNumber +
                " was not written to its station file: it stays on the screen, press F2 to save it again.",
            std::string(kSaveTitle), Buttons::OK, Icon::Warning);
        return;
    }
    RecordStationInConfiguration(program);
    program.run.RunMode = std::string(kModeBlank);
    SelectModeOption(program, 0);
    program.screens.frmAquire.At("txtStats", 0).text.clear();
    RunStep(program) = std::string(kStepLoadBlank);
    SetInstruction(program, "Load Blank then press <spacebar> or click [Start] when stable");
    SetActionToolTip(program, "Load Blank then click here when stable");
}

void ResetProgram(Program& program) {
    if (!AskedYesNotByEnter(program, kResetQuestion, kResetTitle, Buttons::YesNo, Icon::None)) return;
    RunStep(program) = std::string(kStepStart);
    program.run.RunMode = std::string(kModeBlank);
    ClearStation(program);
    program.run.AwaitingRa = false;
    // Nothing of the old run goes on behind the login: no pause, no timed lines, the port closed.
    EndPause(program);
    program.reader.loopRunning = false;
    program.host.StopLogTimer();
    program.host.CloseSerial();
    CloseRunWindows(program);
    SetUpAcquisitionScreen(program);
}

void SpaceBar(Program& program) {
    std::string& step = RunStep(program);
    if (step == "S&tandby") {
        step = std::string(kStepStart);
        return;
    }
    if (step != kStepStart) return;
    const std::string low = LoadCoproStep(program.shared.LowCoproId);
    struct Load {
        std::string step;
        std::string toolTip;
        std::string instruction;
    };
    const std::array<Load, 5> loads = {{
        {"Load Blank", "Load Blank then click here when stable",
         "Load the blank and click [Start] or press <Spacebar>."},
        {"Load Low Standard", "Load Standard then click here when stable",
         "Load the Standard and click [Start] or press <Spacebar>."},
        {low, low + " then click here when stable", low + " and click [Start] or press <Spacebar>."},
        {"Load Sample", "Load Sample then click here when stable",
         "Load the Sample and click [Start] or press <Spacebar>."},
        {"&Start", "Click to Start", "Click [Start] or press <Spacebar>."},
    }};
    const int option = SelectedModeOption(program);
    const Load& load = loads[static_cast<std::size_t>(option < 0 ? 4 : option)];
    step = load.step;
    SetActionToolTip(program, load.toolTip);
    SetInstruction(program, load.instruction);
    // The load step is read in the option's mode: in another one (after the change-step dialog's
    // "Start" the run stands by) the action would do nothing with it. A recalculation stays as it is.
    std::string& mode = program.run.RunMode;
    if (option < 0 || mode == kModeRecalc) return;
    const std::string_view wanted = kOptionModes[static_cast<std::size_t>(option)];
    if (mode != wanted && !(wanted == kModeSample && mode == kModeAdded)) mode = std::string(wanted);
}

bool FunctionKey(Program& program, const std::string& key) {
    if (key == "F1") {
        Ask(program, std::string(kHelpText), "", Buttons::OK, Icon::None);
    } else if (key == "F2") {
        SaveDatalog(program);
    } else if (key == "F3") {
        AllowRaAboveRb(program);
    } else if (key == "F4") {
        AskChangeStep(program);
    } else if (key == "F5") {
        ReplaceLastRecorded(program, program.reader.LastRawText);
    } else if (key == "F6") {
        Recalculate(program);
    } else if (key == "F7") {
        ReplaceLastRecorded(program, program.screens.frmAquire.At("txtReading").text);
    } else if (key == "F8") {
        Restart(program);
    } else if (key == "F9") {
        OpenRemarks(program);
    } else if (key == "F10") {
        ResetProgram(program);
    } else {
        return false;
    }
    return true;
}

}  // namespace tavo
