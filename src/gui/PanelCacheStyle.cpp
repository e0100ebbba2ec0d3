#include "gui/PanelCacheStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

namespace tavo {
namespace {

// What the panel's picture depends on besides the element: the size, the state, the frame's
// widths, the colours and the screen's pixel ratio.
QString KeyOf(const char* element, const QStyleOption& option, const QPainter& painter, int extra) {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(&option);
    return QString::asprintf("tavo-%s-%dx%d-%u-%d-%d-%d-%d-%lld-%g-%d", element, option.rect.width(),
                             option.rect.height(), static_cast<unsigned>(option.state),
                             static_cast<int>(option.direction), frame ? frame->lineWidth : -1,
                             frame ? frame->midLineWidth : -1, frame ? static_cast<int>(frame->features) : -1,
                             static_cast<long long>(option.palette.cacheKey()),
                             painter.device()->devicePixelRatio(), extra);
}

constexpr qsizetype kGroupPartsKept = 512;

}  // namespace

PanelCacheStyle::PanelCacheStyle(QStyle* base) : QProxyStyle(base) {}

PanelCacheStyle* PanelCacheStyle::Shared() {
    static QPointer<PanelCacheStyle> shared;
    if (!shared) {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        shared = new PanelCacheStyle(base);
        shared->setParent(qApp);
    }
    return shared;
}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    // Only the plain text boxes and group boxes: the style draws these from the option alone
    // (a box inside a spin box or a drop-down is drawn by its owner).
    const bool lineEdit = element == PE_PanelLineEdit && qobject_cast<const QLineEdit*>(widget) &&
                          widget->parentWidget() && !widget->parentWidget()->inherits("QAbstractSpinBox") &&
                          !widget->parentWidget()->inherits("QComboBox");
    const auto* group = qobject_cast<const QGroupBox*>(widget);
    const bool groupFrame = element == PE_FrameGroupBox && group;
    // A picture shown at a shifted, turned or faded place would not be the drawing's pixels.
    const bool plain =
        painter && painter->device() && painter->worldTransform().isIdentity() && painter->opacity() == 1.0;
    if (!option || !plain || !(lineEdit || groupFrame) || option->rect.isEmpty())
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The group box's frame leaves room for its title or check box by the font's height.
    int extra = 0;
    if (groupFrame)
        extra = (option->fontMetrics.height() << 2) | (group->isCheckable() ? 2 : 0) |
                (group->title().isEmpty() ? 1 : 0);
    const QString key = KeyOf(lineEdit ? "panel" : "group", *option, *painter, extra);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        const qreal ratio = painter->device()->devicePixelRatio();
        picture = QPixmap(option->rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter into(&picture);
        into.setRenderHints(painter->renderHints());
        into.setFont(painter->font());
        into.setPen(painter->pen());
        into.setBrush(painter->brush());
        into.setLayoutDirection(painter->layoutDirection());
        into.translate(-option->rect.topLeft());
        QProxyStyle::drawPrimitive(element, option, &into, widget);
        into.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(option->rect.topLeft(), picture);
}

QRect PanelCacheStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl part, const QWidget* widget) const {
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !group || !qobject_cast<const QGroupBox*>(widget))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const QRect& r = group->rect;
    const QString key =
        QString::asprintf("%d-%d,%d,%dx%d-%u-%u-%d-%d-%d-%d-%d-", static_cast<int>(part), r.x(), r.y(),
                          r.width(), r.height(), static_cast<unsigned>(group->subControls),
                          static_cast<unsigned>(group->state), static_cast<int>(group->features),
                          static_cast<int>(group->textAlignment), group->lineWidth, group->midLineWidth,
                          static_cast<int>(group->direction)) +
        widget->font().key() + QLatin1Char('-') + group->text;
    const auto kept = m_groupParts.constFind(key);
    if (kept != m_groupParts.constEnd()) return *kept;
    if (m_groupParts.size() >= kGroupPartsKept) m_groupParts.clear();
    const QRect place = QProxyStyle::subControlRect(control, option, part, widget);
    m_groupParts.insert(key, place);
    return place;
}

}  // namespace tavo
