#include "gui/WhatsNextView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/WhatsNextDocking.h"
#include "model/WhatsNextScreen.h"

namespace tavo {

WhatsNextView::WhatsNextView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

void WhatsNextView::PlaceOnScreen() {
    QWidget* table = nullptr;
    QWidget* station = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmAquire" && top->isVisible()) {
            station = top;
            table = top->findChild<QWidget*>("datalog");
        }
    if (station && (m_docked || WhatsNextDocked())) {
        Dock(station);
        PlaceInside(station);
        return;
    }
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

void WhatsNextView::Dock(QWidget* screen) {
    if (m_docked) return;
    m_docked = true;
    setParent(screen, Qt::Widget);
    setAutoFillBackground(true);
    m_title = new QLabel(windowTitle(), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->setContentsMargins(2, 2, 2, 2);
    outer->insertWidget(0, m_title);
}

// The left column's foot, right against the table: the reading, the chart and the action button
// above it stay in sight, and so does every row of the table.
void WhatsNextView::PlaceInside(QWidget* screen) {
    Settle();
    adjustSize();
    QWidget* table = screen->findChild<QWidget*>("datalog");
    if (!table) return;
    constexpr int kGap = 6;
    const QRect grid(table->mapTo(screen, QPoint(0, 0)), table->size());
    QPoint at(grid.left() - kGap - width(), grid.bottom() + 1 - height());
    at.setX(std::max(0, at.x()));
    at.setY(std::max(0, at.y()));
    move(at);
    raise();
}

// Docked, the panel takes the keyboard as a window would when it opens, and gives it back to the
// widget of the acquisition screen that had it when it closes; the focus moves as with a window
// (not as a move inside the screen, which would leave or enter its boxes).
void WhatsNextView::setVisible(bool visible) {
    if (!m_docked || visible == isVisibleTo(parentWidget())) {
        ScreenView::setVisible(visible);
        return;
    }
    // The screen's own focus widget, which it keeps also while no window is active.
    if (visible) {
        QWidget* focus = window()->focusWidget();
        m_focusBefore = focus && !isAncestorOf(focus) ? focus : nullptr;
        ScreenView::setVisible(true);
        raise();
        QWidget* own = nullptr;
        if (!Model().focus.empty())
            for (QWidget* child : findChildren<QWidget*>())
                if (child->objectName().toStdString() == Model().focus && child->isEnabled()) own = child;
        if (!own) own = WidgetOf("cmdOK");
        if (own) own->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    const QWidget* focus = window()->focusWidget();
    if (focus && isAncestorOf(focus)) {
        if (m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
            m_focusBefore->setFocus(Qt::ActiveWindowFocusReason);
        else if (parentWidget())
            parentWidget()->setFocus(Qt::ActiveWindowFocusReason);
    }
    ScreenView::setVisible(false);
}

void WhatsNextView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowTitleChange && m_title) m_title->setText(windowTitle());
    ScreenView::changeEvent(event);
}

void WhatsNextView::paintEvent(QPaintEvent* event) {
    ScreenView::paintEvent(event);
    if (!m_docked) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WhatsNextView::Arrange(QWidget* body) {
    auto* outer = new QVBoxLayout(body);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);
    // Docked, the choices take two columns, so the panel fits below the action button.
    const int perColumn = WhatsNextDocked() ? (kWhatsNextChoices + 1) / 2 : kWhatsNextChoices;
    auto* choices = new QGridLayout;
    columns->addLayout(choices);
    for (int i = 0; i < kWhatsNextChoices; ++i)
        if (QWidget* option = Take("Option1", i)) choices->addWidget(option, i % perColumn, i / perColumn);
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
