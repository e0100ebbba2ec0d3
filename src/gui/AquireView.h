#pragma once

#include "gui/ScreenView.h"

class QGridLayout;

namespace tavo {

// `frmAquire`, the working window: fluorometer panel, action buttons, mode options and tab box on
// the left; header information and the station table on the right; the status bar below.
class AquireView : public ScreenView {
public:
    AquireView(GuiHost& host, Program& program, Screen& screen);

protected:
    void Arrange(QWidget* body) override;
    const char* FirstShown() const override { return "txtReading"; }

private:
    QWidget* FluorometerPanel();
    QLayout* ActionButtons();
    QLayout* ModeOptions();
    QWidget* TabBox();
    QWidget* HeaderFrame();
    QWidget* TableGrid();
    // A box and its label at (row, column) and (row, column + 1) of grid.
    void PutBox(QGridLayout* grid, int row, int column, const char* name, int index);
    void ArrangeRest(QGridLayout* grid, int row, const std::string& parentKey);
};

}  // namespace tavo
