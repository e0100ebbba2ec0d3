#include "app/Login.h"

#include "common/Text.h"
#include "model/AquireScreen.h"
#include "config/ConfigurationFile.h"
#include "model/Configuration.h"
#include "station/LoadStation.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

void OnClick(Program& program, Control& control) {
    const std::string name = control.name;  // OK closes the dialog under the handler
    if (name == "cmdOK") LoginOk(program);
    if (name == "cmdCancel") LoginQuit(program);
}

void CloseLogin(Program& program) {
    Screen& login = program.screens.frmLogin;
    HideForm(program, login);
    login.loaded = false;
}

}  // namespace

void BuildLoginScreen(Screen& screen) {
    screen.Clear();
    screen.caption = std::string(kLoginCaption);
    screen.Add(ControlKind::ComboBox, "Combo1").label = "&Operator: ";
    screen.Add(ControlKind::Button, "cmdOK", -1, "OK");
    screen.Add(ControlKind::Button, "cmdCancel", -1, "Quit");
    screen.defaultButton = "cmdOK";
    screen.cancelButton = "cmdCancel";
    screen.focus = "Combo1";
    screen.handlers = ScreenHandlers{};
    screen.handlers.click = &OnClick;
    screen.loaded = true;
}

Screen& LoginScreen(Program& program) {
    Screen& login = program.screens.frmLogin;
    if (!login.loaded || login.controls.empty()) {
        std::vector<std::string> items;
        if (const Control* box = login.Find("Combo1")) items = box->items;
        BuildLoginScreen(login);
        login.At("Combo1").items = std::move(items);
    }
    return login;
}

Control& LoginInitialsBox(Program& program) {
    return LoginScreen(program).At("Combo1");
}

void ShowLogin(Program& program) {
    Screen& login = LoginScreen(program);
    if (program.screens.frmAquire.loaded) HideForm(program, program.screens.frmAquire);
    login.focus = "Combo1";
    ShowForm(program, login);
}

void LoginOk(Program& program) {
    if (!program.screens.frmLogin.loaded) return;  // closed by an earlier OK: its button is gone
    Screen& login = LoginScreen(program);
    Control& initials = login.At("Combo1");
    if (initials.text.empty()) {
        Ask(program, std::string(kInvalidUserName), std::string(kLoginCaption), Buttons::OK, Icon::None);
        login.SetFocus(initials);
        initials.selectAll = true;
        return;
    }
    // Without a data folder every station file would land in the root of the disk.
    if (Trim(ConfigValue(program.configuration, 3, 30)).empty()) {
        Ask(program, std::string(kNoDataFolder), std::string(kLoginCaption), Buttons::OK, Icon::Warning);
        return;
    }
    // A folder cut to its 30 characters is another folder.
    if (const std::string overlong = OverlongFolderText(program.configuration); !overlong.empty()) {
        Ask(program, overlong, std::string(kLoginCaption), Buttons::OK, Icon::Warning);
        return;
    }
    // A setting that names files must not lead them out of the data folder.
    if (const std::string refusal = FileNameSettingRefusal(program); !refusal.empty()) {
        Ask(program, refusal, std::string(kLoginCaption), Buttons::OK, Icon::Warning);
        return;
    }
    const std::string operatorInitials = initials.text;
    program.shared.LoginSucceeded = true;
    program.shared.DataPath = ConfiguredDataPath(program);
    program.station.BaseFilePath = program.shared.DataPath + "chl" + program.station.ProcNumber;
    LoadStation(program, program.station.BaseFilePath);
    if (program.ended) return;
    InitialsBox(program).text = operatorInitials;
    RunStep(program) = std::string(kStepStart);
    CloseLogin(program);
}

void LoginQuit(Program& program) {
    EndProgram(program, 0);
}

}  // namespace tavo
