#include "screen/WhatsNextDialog.h"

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
    Control label;
    label.kind = ControlKind::Label;
    label.name = "lblNotBuilt";
    label.text = std::string(kNotBuiltYet);
    screen.Add(label);
    Control ok;
    ok.kind = ControlKind::Button;
    ok.name = "cmdOK";
    ok.text = "OK";
    screen.Add(ok);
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
