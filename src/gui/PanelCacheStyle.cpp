#include "gui/PanelCacheStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace tavo {
namespace {

// Enough for every box of every window at a few states; a screen of other sizes starts afresh.
constexpr qint64 kPictureBytesKept = 16 << 20;
constexpr std::size_t kPartsKept = 256;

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

const QPixmap& PanelCacheStyle::PictureOf(const PictureKey& key, const QStyleOption& option,
                                          const QPainter& painter, const QWidget* widget) const {
    const auto kept = std::find_if(m_pictures.begin(), m_pictures.end(),
                                   [&key](const Picture& picture) { return picture.key == key; });
    if (kept != m_pictures.end()) return kept->pixmap;
    QPixmap pixmap(option.rect.size() * key.ratio);
    pixmap.setDevicePixelRatio(key.ratio);
    pixmap.fill(Qt::transparent);
    QPainter into(&pixmap);
    into.setRenderHints(painter.renderHints());
    into.setFont(painter.font());
    into.setPen(painter.pen());
    into.setBrush(painter.brush());
    into.setLayoutDirection(painter.layoutDirection());
    into.translate(-option.rect.topLeft());
    QProxyStyle::drawPrimitive(key.element, &option, &into, widget);
    into.end();
    const qint64 bytes = static_cast<qint64>(pixmap.width()) * pixmap.height() * 4;
    if (m_pictureBytes + bytes > kPictureBytesKept) {
        m_pictures.clear();
        m_pictureBytes = 0;
    }
    m_pictureBytes += bytes;
    m_pictures.push_back({key, pixmap});
    return m_pictures.back().pixmap;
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
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    PictureKey key{element,
                   option->rect.size(),
                   static_cast<unsigned>(option->state),
                   static_cast<int>(option->direction),
                   frame ? frame->lineWidth : -1,
                   frame ? frame->midLineWidth : -1,
                   frame ? static_cast<int>(frame->features) : -1,
                   option->palette.cacheKey(),
                   painter->device()->devicePixelRatio(),
                   0};
    // The group box's frame leaves room for its title or check box by the font's height.
    if (groupFrame)
        key.titleRoom = (option->fontMetrics.height() << 2) | (group->isCheckable() ? 2 : 0) |
                        (group->title().isEmpty() ? 1 : 0);
    painter->drawPixmap(option->rect.topLeft(), PictureOf(key, *option, *painter, widget));
}

QRect PanelCacheStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                      SubControl part, const QWidget* widget) const {
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !group || !qobject_cast<const QGroupBox*>(widget))
        return QProxyStyle::subControlRect(control, option, part, widget);
    const PartKey key{part,
                      group->rect,
                      static_cast<unsigned>(group->subControls),
                      static_cast<unsigned>(group->state),
                      static_cast<int>(group->features),
                      static_cast<int>(group->textAlignment),
                      group->lineWidth,
                      group->midLineWidth,
                      static_cast<int>(group->direction),
                      widget->font(),
                      group->text};
    const auto kept =
        std::find_if(m_parts.begin(), m_parts.end(), [&key](const Part& known) { return known.key == key; });
    if (kept != m_parts.end()) return kept->rect;
    if (m_parts.size() >= kPartsKept) m_parts.clear();
    const QRect place = QProxyStyle::subControlRect(control, option, part, widget);
    m_parts.push_back({key, place});
    return place;
}

}  // namespace tavo
