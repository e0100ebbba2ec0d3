#include "gui/WhatsNextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/WhatsNextScreen.h"

namespace tavo {

WhatsNextView::WhatsNextView(GuiHost& host, Program& program, Screen& screen)
    : ScreenView(host, program, screen, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {}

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
