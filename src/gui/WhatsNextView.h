#pragma once

#include <QPointer>

#include "gui/ScreenView.h"

class QLabel;

namespace tavo {

// `frmWhatsNext`: the seven choices in a column, "OK" and "Cancel" beside them with the two check
// boxes below, the reminder centred underneath and "&Printer Select" in the menu bar. No close box:
// "OK" and "Cancel" are the ways out. "OK" comes first in the keyboard order.
// Where windows cannot be placed (WhatsNextDocked) it is a panel inside the acquisition screen,
// titled as the dialog, with the same controls and keys.
class WhatsNextView : public ScreenView {
public:
    WhatsNextView(GuiHost& host, Program& program, Screen& screen);
    // Beside the station table, never over it: left of it over the chart, else above it over the
    // header boxes; wholly on the screen. Docked: at the foot of the left column, beside the table,
    // below the reading, the chart and the action buttons.
    void PlaceOnScreen() override;
    void setVisible(bool visible) override;
    bool Docked() const { return m_docked; }

protected:
    void Arrange(QWidget* body) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Dock(QWidget* screen);
    void PlaceInside(QWidget* screen);

    bool m_docked = false;
    QLabel* m_title = nullptr;
    QPointer<QWidget> m_focusBefore;  // the acquisition screen's widget the panel took the keyboard from
};

}  // namespace tavo
