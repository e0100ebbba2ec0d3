#pragma once

#include "gui/ScreenView.h"

namespace tavo {

// `frmEditCFG`: the cruise and fluorometer groups on the left, the sample and station groups on
// the right, the three buttons below; no close box, so the buttons are the ways out.
class ConfigEditorView : public ScreenView {
public:
    ConfigEditorView(GuiHost& host, Program& program, Screen& screen);

protected:
    void Arrange(QWidget* body) override;
};

}  // namespace tavo
