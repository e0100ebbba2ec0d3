#include "gui/WhatsNextView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "model/WhatsNextScreen.h"

namespace tavo {

WhatsNextView::WhatsNextView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void WhatsNextView::PlaceOnScreen() {
    QWidget* table = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmAquire" && top->isVisible()) table = top->findChild<QWidget*>("datalog");
    QScreen* screen = table ? table->screen() : this->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = frameGeometry().size().expandedTo(size());
    QPoint at = pos();
    if (table) {
        const QRect grid(table->mapToGlobal(QPoint(0, 0)), table->size());
        constexpr int kGap = 8;
        if (grid.left() - kGap - frame.width() >= area.left())
            at = QPoint(grid.left() - kGap - frame.width(), grid.top());
        else
            at = QPoint(grid.left(), grid.top() - kGap - frame.height());
    }
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    move(at);
}

void WhatsNextView::Arrange(QWidget* body) {
    auto* outer = new QVBoxLayout(body);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    auto* choices = new QVBoxLayout;
    columns->addLayout(choices);
    for (int i = 0; i < kWhatsNextChoices; ++i)
        if (QWidget* option = Take("Option1", i)) choices->addWidget(option);
    auto* side = new QVBoxLayout;
    columns->addLayout(side);
    QWidget* ok = Take("cmdOK");
    QWidget* cancel = Take("cmdCancel");
    for (QWidget* button : {ok, cancel})
        if (button) side->addWidget(button);
    side->addStretch(1);
    for (int i = 0; i < 2; ++i)
        if (QWidget* check = Take("Check2", i)) side->addWidget(check);
    if (QLabel* reminder = qobject_cast<QLabel*>(Take("lblReminder"))) {
        reminder->setAlignment(Qt::AlignCenter);
        outer->addWidget(reminder);
    }
    // The keyboard order starts at "OK", then the choices, "Cancel" and the check boxes.
    QWidget* previous = ok;
    auto chain = [&previous](QWidget* next) {
        if (previous && next) QWidget::setTabOrder(previous, next);
        if (next) previous = next;
    };
    for (int i = 0; i < kWhatsNextChoices; ++i) chain(WidgetOf("Option1", i));
    chain(cancel);
    for (int i = 0; i < 2; ++i) chain(WidgetOf("Check2", i));
}

}  // namespace tavo
