#include "gui/FrameBox.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace tavo {

void FrameBox::paintEvent(QPaintEvent* event) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // A title outside the painted part would not be drawn over anyway.
    if (option.subControls & QStyle::SC_GroupBoxLabel) {
        const QRect title =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        if (!event->region().intersects(title)) option.subControls &= ~QStyle::SC_GroupBoxLabel;
    }
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

}  // namespace tavo
