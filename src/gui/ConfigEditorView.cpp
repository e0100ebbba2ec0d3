#include "gui/ConfigEditorView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <string>

namespace tavo {
namespace {

constexpr int kBoxCharacters = 34;  // what a setting's box shows and writes

}  // namespace

ConfigEditorView::ConfigEditorView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void ConfigEditorView::Arrange(QWidget* body) {
    auto* outer = new QVBoxLayout(body);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    const std::array<std::array<int, 2>, 2> groupsOfColumn = {{{0, 1}, {2, 3}}};
    for (const auto& groups : groupsOfColumn) {
        auto* column = new QVBoxLayout;
        columns->addLayout(column);
        for (int group : groups) {
            QWidget* frame = Take("fraGroup", group);
            if (!frame) continue;
            ArrangeContainer(frame, "fraGroup(" + std::to_string(group) + ")", Style());
            column->addWidget(frame);
        }
        column->addStretch(1);
    }
    for (int line = 0; line <= 32; ++line) {
        if (QWidget* box = WidgetOf("Text1", 200 + line))
            box->setMinimumWidth(box->fontMetrics().averageCharWidth() * (kBoxCharacters + 2));
        // Only the group headings are bold; the labels inside keep the plain font.
        if (QLabel* label = TakeLabel("Text1", 200 + line)) {
            QFont plain = label->font();
            plain.setBold(false);
            label->setFont(plain);
        }
    }
    auto* buttons = new QHBoxLayout;
    for (const char* name : {"cmdUpdate", "cmdCancel", "cmdQuit"})
        if (QWidget* button = Take(name)) buttons->addWidget(button);
    outer->addLayout(buttons);
}

}  // namespace tavo
