#include "gui/MainMenuView.h"

#include <QLineEdit>

#include <array>

namespace tavo {
namespace {

// The characters each box of the last station run shows; the run time is the wider box.
constexpr std::array<int, 5> kBoxCharacters = {10, 10, 10, 20, 10};

}  // namespace

MainMenuView::MainMenuView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen,
                 Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {}

LayoutStyle MainMenuView::Style() const {
    LayoutStyle style;
    style.boxesInRow = true;
    style.buttonsPerRow = 3;
    return style;
}

void MainMenuView::Arrange(QWidget* body) {
    ScreenView::Arrange(body);
    for (int i = 0; i < static_cast<int>(kBoxCharacters.size()); ++i)
        if (QWidget* box = WidgetOf("Text1", i))
            box->setFixedWidth(box->fontMetrics().averageCharWidth() * (kBoxCharacters[i] + 3));
}

}  // namespace tavo
