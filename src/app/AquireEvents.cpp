#include "app/AquireEvents.h"

#include "acquisition/MeasurementSequence.h"
#include "acquisition/ModeOptions.h"
#include "model/AquireScreen.h"
#include "model/Events.h"

namespace tavo {
namespace {

void OnClick(Program& program, Control& control) {
    if (control.name == "Command1") PressAction(program);
    if (control.name == "Option1") ModeOptionClicked(program, control.index);
}

}  // namespace

bool AquireKey(Program& program, const std::string& key) {
    if (key == "Enter") {
        // Through the focus event, so the box left behind sees it lose the focus.
        EnterControl(program, program.screens.frmAquire, Command1(program));
        return true;
    }
    return false;
}

void InstallAquireHandlers(Screen& screen) {
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.handlers.key = &AquireKey;
}

}  // namespace tavo
