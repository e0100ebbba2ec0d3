#include "app/MainMenu.h"

#include <array>
#include <string>

#include "app/AcquisitionScreen.h"
#include "app/ConfigEditor.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "station/ProgramLocks.h"

namespace tavo {
namespace {

struct BoxSpec {
    const char* label;
    int line;   // configuration line shown
    int width;  // characters read
};

constexpr std::array<BoxSpec, 5> kBoxes = {{
    {"Proc #", 21, 10},
    {"Line.Sta ", 22, 10},
    {"Operator", 27, 10},
    {"Run Time", 26, 20},
    {"LastTube", 28, 10},
}};

constexpr std::array<std::array<const char*, 2>, 6> kButtons = {{
    {"Run Samples", "Run Fluorometer Data Aquistion Module"},
    {"Edit tavo.cfg", "Edit the tavo.cfg with Notepad or ultraedit"},
    {"View/Edit Chlxxx File", "Edit chl raw data file with Notepad or ultraedit"},
    {"View/Edit Blanks File", "Edit the YYMMblanks data file with Notepad or ultraedit"},
    {"Quit", "Quit the Program"},
    {"Reload tavo.cfg", "Click here if you edited/updated the tavo.cfg"},
}};

Control& Box(Program& program, int index) {
    return program.screens.FrmMain.At("Text1", index);
}

// The values later screens take from the configuration, as at start-up (ProcNumber apart).
void DeriveSharedValues(Program& program) {
    const Configuration& c = program.configuration;
    auto [date, time] = SplitAtFirstSpace(ConfigValue(c, 25, 30));
    program.shared.FiltrationDate = std::move(date);
    program.shared.FiltrationTime = std::move(time);
    // A cut path names another folder: none is better.
    program.shared.DataPath = ValuePastField(c, 3, 30).empty() ? ConfigValue(c, 3, 30) : std::string();
    program.shared.CruiseCode = ConfigValue(c, 0, 10);
    program.shared.VialNumberEdited = false;
}

void RunSamples(Program& program) {
    HideForm(program, program.screens.FrmMain);
    OpenAcquisitionScreen(program);
}

void ViewChlFile(Program& program) {
    const std::string path = AskForFile(program, std::string(kChlFileFilter), program.shared.DataPath);
    if (!path.empty()) program.host.StartEditor(path);
}

void ViewBlanksFile(Program& program) {
    // DataPath is left empty for a cut folder: the file would be looked for in the wrong place.
    if (const std::string overlong = OverlongFolderText(program.configuration); !overlong.empty()) {
        Ask(program, overlong, std::string(kOverlongFolderTitle), Buttons::OK, Icon::Warning);
        return;
    }
    program.host.StartEditor(program.shared.DataPath + program.shared.CruiseCode + "blnk");
}

void Quit(Program& program) {
    if (Ask(program, std::string(kQuitQuestion), std::string(kQuitTitle), Buttons::YesNoCancel,
            Icon::Warning) == Answer::Yes)
        EndProgram(program, 0);
}

void Reload(Program& program) {
    LoadConfiguration(program);
    if (program.ended) return;  // a tavo.cfg that cannot be read ends the program
    FillLastStationRun(program);
    DeriveSharedValues(program);
    Ask(program, std::string(kConfigurationReloaded), "", Buttons::OK, Icon::None);
}

void OnClick(Program& program, Control& control) {
    if (control.name != "Command1") return;
    switch (control.index) {
        case kButtonRunSamples:
            return RunSamples(program);
        case kButtonEditCfg:
            return OpenConfigEditor(program);
        case kButtonViewChl:
            return ViewChlFile(program);
        case kButtonViewBlanks:
            return ViewBlanksFile(program);
        case kButtonQuit:
            return Quit(program);
        case kButtonReload:
            return Reload(program);
        default:
            return;
    }
}

void OnChanged(Program& program, Control& control) {
    if (control.name == "Text1" && control.index == kBoxLastTube) program.shared.TubeNum = control.text;
}

}  // namespace

void BuildMainMenu(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kMainMenuCaption);
    screen.Add(ControlKind::Frame, "Frame1", -1, "Last Station Run");
    for (int i = 0; i < static_cast<int>(kBoxes.size()); ++i) {
        Control& box = screen.Add(ControlKind::TextBox, "Text1", i);
        box.label = kBoxes[static_cast<std::size_t>(i)].label;
        box.parent = "Frame1";
        if (i == kBoxLastTube) box.toolTip = "Last sample run";
    }
    for (int i = 0; i < static_cast<int>(kButtons.size()); ++i) {
        screen.Add(ControlKind::Button, "Command1", i, kButtons[static_cast<std::size_t>(i)][0]).toolTip =
            kButtons[static_cast<std::size_t>(i)][1];
    }
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = OnClick;
    screen.handlers.changed = OnChanged;
    screen.loaded = true;
}

void FillLastStationRun(Program& program) {
    for (int i = 0; i < static_cast<int>(kBoxes.size()); ++i) {
        const BoxSpec& spec = kBoxes[static_cast<std::size_t>(i)];
        Box(program, i).text = ConfigValue(program.configuration, spec.line, spec.width);
    }
    program.shared.TubeNum = Box(program, kBoxLastTube).text;
}

void LoadMainMenu(Program& program) {
    BuildMainMenu(program.screens.FrmMain);
    if (!LockProgramHome(program)) return;  // another program works with this home
    LoadConfiguration(program);
    if (program.ended) return;  // a tavo.cfg that cannot be read ends the program
    FillLastStationRun(program);
    program.station.ProcNumber = ConfigValue(program.configuration, 21, 30);
    DeriveSharedValues(program);
    ShowForm(program, program.screens.FrmMain);
}

}  // namespace tavo
