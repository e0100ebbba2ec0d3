#pragma once

#include "gui/ScreenView.h"

namespace tavo {

// `frmLogin`: a small fixed dialog without minimise, maximise or window menu, not in the task bar.
class LoginView : public ScreenView {
public:
    LoginView(GuiHost& host, Program& program, Screen& screen);
};

}  // namespace tavo
