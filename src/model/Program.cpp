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

std::vector<Screen*> Screens::All() {
    return {&FrmMain,       &frmEditCFG, &frmLogin,      &frmAquire, &frmWhatsNext,
            &frmChangeStep, &frmRemarks, &frmCreateBase, &frmRecalc, &frmProgress};
}

std::vector<const Screen*> Screens::All() const {
    const std::vector<Screen*> all = const_cast<Screens*>(this)->All();
    return {all.begin(), all.end()};
}

Screen* Screens::ByName(std::string_view name) {
    for (Screen* screen : All())
        if (screen->name == name) return screen;
    return nullptr;
}

void Screens::ReleaseDropped() {
    for (Screen* screen : All()) screen->ReleaseDropped();
}

namespace {

// Holds the reading loop while a question is open; the outermost one tells when it closed.
class QuestionScope {
public:
    explicit QuestionScope(Program& program) : m_program(program) {
        ++m_program.asked;
        if (m_program.modalDepth++ == 0) m_program.questionOpenedMs = m_program.host.ClockMs();
    }
    ~QuestionScope() {
        if (--m_program.modalDepth == 0 && m_program.questionsClosed)
            m_program.questionsClosed(m_program, m_program.questionOpenedMs);
    }
    QuestionScope(const QuestionScope&) = delete;
    QuestionScope& operator=(const QuestionScope&) = delete;

private:
    Program& m_program;
};

}  // namespace

Answer Ask(Program& program, const std::string& text, const std::string& title, Buttons buttons, Icon icon) {
    const QuestionScope question(program);
    return program.host.MessageBox(text, title, buttons, icon);
}

Answer AskEnterNo(Program& program, const std::string& text, const std::string& title, Buttons buttons,
                  Icon icon) {
    const QuestionScope question(program);
    return program.host.MessageBoxEnterNo(text, title, buttons, icon);
}

std::string AskForFile(Program& program, const std::string& filter, const std::string& folder) {
    const QuestionScope question(program);
    return program.host.OpenFileDialog(filter, folder);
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
