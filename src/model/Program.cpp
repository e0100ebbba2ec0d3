#include "model/Program.h"

namespace tavo {

Screens::Screens() {
    FrmMain.name = "FrmMain";
    frmEditCFG.name = "frmEditCFG";
    frmLogin.name = "frmLogin";
    frmAquire.name = "frmAquire";
    frmWhatsNext.name = "frmWhatsNext";
    frmChangeStep.name = "frmChangeStep";
    frmRemarks.name = "frmRemarks";
    frmCreateBase.name = "frmCreateBase";
    frmRecalc.name = "frmRecalc";
    frmProgress.name = "frmProgress";
}

Screen* Screens::ByName(std::string_view name) {
    for (Screen* screen : {&FrmMain, &frmEditCFG, &frmLogin, &frmAquire, &frmWhatsNext, &frmChangeStep,
                           &frmRemarks, &frmCreateBase, &frmRecalc, &frmProgress})
        if (screen->name == name) return screen;
    return nullptr;
}

Answer Ask(Program& program, const std::string& text, const std::string& title, Buttons buttons, Icon icon) {
    ++program.modalDepth;
    const Answer answer = program.host.MessageBox(text, title, buttons, icon);
    --program.modalDepth;
    return answer;
}

std::string AskForFile(Program& program, const std::string& filter, const std::string& folder) {
    ++program.modalDepth;
    std::string path = program.host.OpenFileDialog(filter, folder);
    --program.modalDepth;
    return path;
}

void ShowForm(Program& program, Screen& screen) {
    screen.loaded = true;
    screen.visible = true;
    program.host.ShowWindow(screen.name);
}

void HideForm(Program& program, Screen& screen) {
    screen.visible = false;
    program.host.HideWindow(screen.name);
}

void EndProgram(Program& program, int exitCode) {
    if (program.ended) return;
    program.ended = true;
    program.exitCode = exitCode;
    program.host.CloseSerial();
    program.host.StopLogTimer();
    program.host.Quit(exitCode);
}

}  // namespace tavo
