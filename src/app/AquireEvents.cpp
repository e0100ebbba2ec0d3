#include "app/AquireEvents.h"

#include "acquisition/MeasurementSequence.h"
#include "acquisition/ModeOptions.h"
#include "app/FunctionKeys.h"
#include "app/HeaderEdits.h"
#include "app/ReplaceReading.h"
#include "app/RunButtons.h"
#include "app/TableCommands.h"
#include "model/AquireScreen.h"
#include "model/Events.h"

namespace tavo {
namespace {

// Each handler looks its controls up again: a command may rebuild a screen under it.
void OnClick(Program& program, Control& control) {
    const std::string name = control.name;
    const int index = control.index;
    if (name == "Command1") PressAction(program);
    if (name == "Option1") ModeOptionClicked(program, index);
    if (name == "cmdPause") PauseOrResume(program);
    if (name == "cmdBack") StepBack(program);
    if (name == "cmdSkip") SkipCurrent(program);
    if (name == "cmdQuit") QuitRun(program);
}

void OnDblClick(Program& program, Control& control) {
    if (control.name == "datalog") RelocateToCurrentCell(program);
    if (control.name == "txtMean") CopyMeanToLastRecorded(program, std::string(control.text));
}

void OnEnter(Program& program, Control& control) {
    if (control.name == "txtStaInfo") HeaderFieldEntered(program, control.index);
}

void OnLeave(Program& program, Control& control) {
    if (control.name == "txtStaInfo") HeaderFieldLeft(program, control.index);
}

bool TableHasFocus(Program& program) {
    const Control* focused = program.screens.frmAquire.Focused();
    return focused && focused->name == "datalog";
}

}  // namespace

bool AquireKey(Program& program, const std::string& key) {
    if (key == "Enter") {
        // Through the focus event, so the box left behind sees it lose the focus.
        EnterControl(program, program.screens.frmAquire, Command1(program));
        return true;
    }
    if (FunctionKey(program, key)) return true;
    if (key == "Space") SpaceBar(program);
    // The table takes what is typed into it; elsewhere the focused control gets the key as usual.
    if (!TableHasFocus(program)) return false;
    TypeIntoTable(program, key);
    return true;
}

void InstallAquireHandlers(Screen& screen) {
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.handlers.dblClick = &OnDblClick;
    screen.handlers.key = &AquireKey;
    screen.handlers.enter = &OnEnter;
    screen.handlers.leave = &OnLeave;
}

}  // namespace tavo
