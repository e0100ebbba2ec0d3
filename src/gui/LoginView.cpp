#include "gui/LoginView.h"

namespace tavo {

LoginView::LoginView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

}  // namespace tavo
