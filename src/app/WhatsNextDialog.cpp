#include "app/WhatsNextDialog.h"

namespace tavo {
namespace {

// Until the dialog's choices are built it only says so; "OK" closes it.
constexpr std::string_view kNotBuiltYet = "The choices of this dialog are not built yet.";

void OnClick(Program& program, Control& control) {
    if (control.name == "cmdOK") HideForm(program, program.screens.frmWhatsNext);
}

void BuildWhatsNext(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kWhatsNextCaption);
    screen.Add(ControlKind::Label, "lblNotBuilt", -1, std::string(kNotBuiltYet));
    screen.Add(ControlKind::Button, "cmdOK", -1, "OK");
    screen.defaultButton = "cmdOK";
    screen.focus = "cmdOK";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.loaded = true;
}

}  // namespace

void OpenWhatsNext(Program& program) {
    Screen& screen = program.screens.frmWhatsNext;
    if (!screen.loaded || screen.controls.empty()) BuildWhatsNext(screen);
    ShowForm(program, screen);
}

void SelectWhatsNextChoice(Program&, int) {}

}  // namespace tavo
