#include "app/RecalcDialog.h"

#include <array>

namespace tavo {
namespace {

constexpr std::string_view kBlankToolTip = "Enter beginning blank to use or TAvo will use tavo.cfg value";

void OnClick(Program& program, Control& control) {
    if (control.name != "Command1") return;
    if (control.index == kRecalcData) RecalculateDataClicked(program);
    if (control.index == kReloadBase) ReloadBaseFileClicked(program);
    if (control.index == kRecalcCancel) CloseRecalcDialog(program);
}

void NotAvailableYet(Program& program, std::string_view button) {
    Ask(program,
        "\"" + std::string(button) +
            "\" is not available in this version yet.  Press Cancel to keep the loaded readings.",
        std::string(kRecalcCaption), Buttons::OK, Icon::None);
}

}  // namespace

void BuildRecalcScreen(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kRecalcCaption);
    screen.Add(ControlKind::Label, "lblText", -1, std::string(kRecalcText));
    const std::array<std::array<const char*, 2>, 5> boxes = {{{"Starting Vial #:", ""},
                                                              {"Beg Blank:", ""},
                                                              {"End Blank:", ""},
                                                              {"Extraction Vol: ", "8"},
                                                              {"Filtration Vol: ", "138"}}};
    for (int i = 0; i < 5; ++i) {
        Control& box = screen.Add(ControlKind::TextBox, "Text1", i, boxes[static_cast<std::size_t>(i)][1]);
        box.label = boxes[static_cast<std::size_t>(i)][0];
        if (i > 0) box.labelToolTip = std::string(kBlankToolTip);
    }
    const std::array<std::array<const char*, 2>, 3> buttons = {{
        {"Recalculate Data",
         "Recalculates chl-a and phaeos based on data loaded from previous run; enter blank and vial values "
         "not saved in "
         "base file"},
        {"Reload Base File", "Loads empty base file for fresh run, data will append"},
        {"Cancel", ""},
    }};
    for (int i = 0; i < 3; ++i) {
        screen.Add(ControlKind::Button, "Command1", i, buttons[static_cast<std::size_t>(i)][0]).toolTip =
            buttons[static_cast<std::size_t>(i)][1];
    }
    screen.focus = "Text1(0)";
    screen.cancelButton = "Command1(2)";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.loaded = true;
}

void OpenRecalcDialog(Program& program) {
    Screen& dialog = program.screens.frmRecalc;
    BuildRecalcScreen(dialog);
    ShowForm(program, dialog);
    program.host.RaiseWindow(dialog.name);
}

void RecalculateDataClicked(Program& program) {
    NotAvailableYet(program, "Recalculate Data");
}

void ReloadBaseFileClicked(Program& program) {
    NotAvailableYet(program, "Reload Base File");
}

void CloseRecalcDialog(Program& program) {
    Screen& dialog = program.screens.frmRecalc;
    HideForm(program, dialog);
    dialog.loaded = false;
}

}  // namespace tavo
