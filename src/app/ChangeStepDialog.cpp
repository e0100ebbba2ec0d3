#include "app/ChangeStepDialog.h"

#include <array>

#include "acquisition/MeasurementSequence.h"
#include "model/AquireScreen.h"
#include "model/RunSteps.h"

namespace tavo {
namespace {

struct Choice {
    std::string_view caption;
    std::string_view mode;
    Rgb colour;
    bool awaitingRa;
    bool reads = false;  // a reading step, counted by the reading loop
};

constexpr std::array<Choice, 8> kChoices = {{
    {"Start - stops everything back to square 1", kModeStandby, kMagenta, false},
    {"Load Blank", kModeBlank, kMagenta, false},
    {"Read Blank", kModeBlank, kGreen, false, true},
    {"Load Copro 1", kModeCopros, kMagenta, false},
    {"Read Copro 1", kModeCopros, kGreen, false, true},
    {"Load Sample", kModeSample, kMagenta, false},
    {"Read Rb", kModeSample, kGreen, false, true},
    {"Read Ra", kModeSample, kBlue, true, true},
}};

std::string StepOf(const Program& program, int choice) {
    const std::string& low = program.shared.LowCoproId;
    switch (choice) {
        case kChoiceStart:
            return std::string(kStepStart);
        case kChoiceLoadBlank:
            return std::string(kStepLoadBlank);
        case kChoiceReadBlank:
            return "Reading Blank";
        case kChoiceLoadCopro:
            return LoadCoproStep(low);
        case kChoiceReadCopro:
            return ReadingCoproStep(low);
        case kChoiceLoadSample:
            return std::string(kStepLoadStationSample);
        case kChoiceReadRb:
            return "Read Rb";
        default:
            return "Read Ra";
    }
}

int SelectedChoice(Program& program) {
    for (int i = 0; i < static_cast<int>(kChoices.size()); ++i)
        if (program.screens.frmChangeStep.At("Option1", i).checked) return i;
    return kChoiceLoadSample;
}

void OnClick(Program& program, Control& control) {
    const std::string name = control.name;  // the dialog closes under the handler
    if (name == "cmdReset") ResetToSelection(program);
    if (name == "cmdCancel") CloseChangeStep(program);
}

}  // namespace

void BuildChangeStep(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kChangeStepCaption);
    for (int i = 0; i < static_cast<int>(kChoices.size()); ++i) {
        Control& option = screen.Add(ControlKind::Option, "Option1", i,
                                     std::string(kChoices[static_cast<std::size_t>(i)].caption));
        option.checked = i == kChoiceLoadSample;
    }
    screen.Add(ControlKind::Button, "cmdReset", -1, "Reset to Selection");
    screen.Add(ControlKind::Button, "cmdCancel", -1, "Cancel");
    screen.focus = "Option1(" + std::to_string(kChoiceLoadSample) + ")";
    screen.defaultButton = "cmdReset";
    screen.cancelButton = "cmdCancel";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.loaded = true;
}

void OpenChangeStep(Program& program) {
    Screen& dialog = program.screens.frmChangeStep;
    BuildChangeStep(dialog);
    ShowForm(program, dialog);
    program.host.RaiseWindow(dialog.name);
}

void ResetToSelection(Program& program) {
    const int selected = SelectedChoice(program);
    const Choice& choice = kChoices[static_cast<std::size_t>(selected)];
    program.run.AwaitingRa = false;
    program.reader.ReadCount = 0;
    program.reader.RingIndex = 0;
    RunStep(program) = StepOf(program, selected);
    program.run.RunMode = std::string(choice.mode);
    program.run.ChartColour = choice.colour;
    program.run.AwaitingRa = choice.awaitingRa;
    if (selected == kChoiceStart) Ask(program, std::string(kStoppedMessage), "", Buttons::OK, Icon::None);
    CloseChangeStep(program);
    // A reading step chosen before the run started is read at once: nothing else would open the port.
    if (choice.reads) StartReadingDirectly(program);
}

void CloseChangeStep(Program& program) {
    Screen& dialog = program.screens.frmChangeStep;
    HideForm(program, dialog);
    dialog.loaded = false;  // the next opening starts afresh
}

}  // namespace tavo
