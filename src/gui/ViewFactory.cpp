#include "gui/ViewFactory.h"

#include "gui/AquireView.h"
#include "gui/ConfigEditorView.h"
#include "gui/LoginView.h"
#include "gui/MainMenuView.h"
#include "gui/WhatsNextView.h"
#include "model/Program.h"

namespace tavo {
namespace {

// The dialogs: the creation form and the progress window have no close box; the remarks dialog
// stays out of the task bar.
Qt::WindowFlags DialogFlags(const std::string& form) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form == "frmCreateBase" || form == "frmProgress") return Qt::Dialog | flags;
    if (form == "frmRemarks") return Qt::Tool | flags | Qt::WindowCloseButtonHint;
    return Qt::Dialog | flags | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

}  // namespace

std::unique_ptr<ScreenView> CreateView(GuiHost& host, Program& program, Screen& screen) {
    if (screen.name == "FrmMain") return std::make_unique<MainMenuView>(host, program, screen);
    if (screen.name == "frmLogin") return std::make_unique<LoginView>(host, program, screen);
    if (screen.name == "frmAquire") return std::make_unique<AquireView>(host, program, screen);
    if (screen.name == "frmEditCFG") return std::make_unique<ConfigEditorView>(host, program, screen);
    if (screen.name == "frmWhatsNext") return std::make_unique<WhatsNextView>(host, program, screen);
    return std::make_unique<ScreenView>(host, program, screen, DialogFlags(screen.name));
}

}  // namespace tavo
