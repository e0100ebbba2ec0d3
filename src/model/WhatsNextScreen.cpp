#include "model/WhatsNextScreen.h"

#include <array>

#include "common/NumberOf.h"
#include "model/Program.h"

namespace tavo {
namespace {

constexpr int kPrinterLine = 36;
constexpr int kAccessLine = 37;
constexpr std::string_view kCheckTip = "Print out a hardcopy during the run(s)";

struct Choice {
    std::string_view caption;
    std::string_view toolTip;
};

constexpr std::array<Choice, kWhatsNextChoices> kChoices = {{
    {"&Next Station", "Saves this station and loads the next"},
    {"&Add a sample", ""},
    {"&End Blank", ""},
    {"End &Standard", ""},
    {"End &Copros", ""},
    {"Print/Save", "When loading a file that is already run, generates new output files & printout"},
    {"Quit", "Saves the station and sets the program into Standby mode"},
}};

bool SwitchedOn(const Configuration& configuration, int line) {
    return NumberOf(ConfigValue(configuration, line, 10)) == 1;
}

bool Ticked(Program& program, int box, int line) {
    const Control* check = program.screens.frmWhatsNext.Find("Check2", box);
    return check ? check->checked : SwitchedOn(program.configuration, line);
}

}  // namespace

void BuildWhatsNextScreen(Screen& screen, const Configuration& configuration) {
    screen.Clear();
    screen.caption = std::string(kWhatsNextCaption);
    Control& ok = screen.Add(ControlKind::Button, "cmdOK", -1, "OK");
    ok.toolTip = "Select what's next then click [OK]";
    for (int i = 0; i < kWhatsNextChoices; ++i) {
        const Choice& choice = kChoices[static_cast<std::size_t>(i)];
        Control& option = screen.Add(ControlKind::Option, "Option1", i, std::string(choice.caption));
        option.toolTip = std::string(choice.toolTip);
        option.checked = i == kNextStationChoice;
    }
    screen.Add(ControlKind::Button, "cmdCancel", -1, "Cancel").toolTip =
        "Return to the aquisition form without saving the file(!)";
    const std::array<std::pair<const char*, int>, 2> checks = {
        {{"Printer Online", kPrinterLine}, {"Access File", kAccessLine}}};
    for (int i = 0; i < 2; ++i) {
        Control& check =
            screen.Add(ControlKind::CheckBox, "Check2", i, checks[static_cast<std::size_t>(i)].first);
        check.toolTip = std::string(kCheckTip);
        check.checked = SwitchedOn(configuration, checks[static_cast<std::size_t>(i)].second);
    }
    screen.Add(ControlKind::Label, "lblReminder", -1, "Don't forget to write down the last Ra and Rb...");
    screen.Add(ControlKind::MenuItem, "mnuPrinterSelect", -1, "&Printer Select");
    screen.focus = "cmdOK";
    screen.defaultButton = "cmdOK";
    screen.loaded = true;
}

void BuildProgressScreen(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kProgressCaption);
    screen.Add(ControlKind::Label, "lblProgress", -1, std::string(kProgressFirstText)).bold = true;
    screen.loaded = true;
}

bool PrinterOnline(Program& program) {
    return Ticked(program, kPrinterOnlineBox, kPrinterLine);
}

bool AccessFile(Program& program) {
    return Ticked(program, kAccessFileBox, kAccessLine);
}

int SelectedWhatsNextChoice(Program& program) {
    Screen& screen = program.screens.frmWhatsNext;
    for (int i = 0; i < kWhatsNextChoices; ++i)
        if (const Control* option = screen.Find("Option1", i); option && option->checked) return i;
    return -1;
}

bool NextStationChosen(Program& program) {
    if (!program.screens.frmWhatsNext.Find("Option1", kNextStationChoice)) return true;
    return SelectedWhatsNextChoice(program) == kNextStationChoice;
}

Control& WhatsNextChoiceOption(Program& program, int index) {
    return program.screens.frmWhatsNext.At("Option1", index);
}

Control& WhatsNextOK(Program& program) {
    return program.screens.frmWhatsNext.At("cmdOK");
}

Control& ProgressText(Program& program) {
    return program.screens.frmProgress.At("lblProgress");
}

}  // namespace tavo
