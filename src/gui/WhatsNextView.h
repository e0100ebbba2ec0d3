#pragma once

#include "gui/ScreenView.h"

namespace tavo {

// `frmWhatsNext`: the seven choices in a column, "OK" and "Cancel" beside them with the two check
// boxes below, the reminder centred underneath and "&Printer Select" in the menu bar. No close box:
// "OK" and "Cancel" are the ways out. "OK" comes first in the keyboard order.
class WhatsNextView : public ScreenView {
public:
    WhatsNextView(GuiHost& host, Program& program, Screen& screen);
    // Beside the station table, never over it: left of it over the chart, else above it over the
    // header boxes; wholly on the screen.
    void PlaceOnScreen() override;

protected:
    void Arrange(QWidget* body) override;
};

}  // namespace tavo
