#pragma once

#include "gui/ScreenView.h"

namespace tavo {

// `FrmMain`: the last station run as a row of boxes, each under its label, and the six buttons.
class MainMenuView : public ScreenView {
public:
    MainMenuView(GuiHost& host, Program& program, Screen& screen);

protected:
    LayoutStyle Style() const override;
    void Arrange(QWidget* body) override;
};

}  // namespace tavo
