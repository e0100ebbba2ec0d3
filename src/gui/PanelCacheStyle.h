#pragma once

#include <QHash>
#include <QProxyStyle>
#include <QRect>
#include <QString>

namespace tavo {

// The window's style, with the panels of the text boxes and the frames of the group boxes drawn
// once per size, state and colours and shown from a picture after that: the style draws both as
// antialiased rounded shapes, which cost more than everything else a reading changes on the
// screen. Everything else goes to the style itself.
class PanelCacheStyle : public QProxyStyle {
public:
    // The style the application uses; shared by the windows, deleted with the application.
    static PanelCacheStyle* Shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    // A group box's title and frame places: the style measures the title's text for them at
    // every paint.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget = nullptr) const override;

private:
    explicit PanelCacheStyle(QStyle* base);

    mutable QHash<QString, QRect> m_groupParts;
};

}  // namespace tavo
