#pragma once

#include <QFont>
#include <QPixmap>
#include <QProxyStyle>
#include <QRect>
#include <QString>

#include <vector>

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
    // What a picture depends on besides the element: the size, the state, the frame's widths,
    // the colours, the screen's pixel ratio and, for a group box, the room left for its title.
    struct PictureKey {
        PrimitiveElement element;
        QSize size;
        unsigned state;
        int direction;
        int lineWidth;
        int midLineWidth;
        int features;
        qint64 palette;
        qreal ratio;
        int titleRoom;
        bool operator==(const PictureKey&) const = default;
    };
    struct Picture {
        PictureKey key;
        QPixmap pixmap;
    };
    struct PartKey {
        SubControl part;
        QRect rect;
        unsigned subControls;
        unsigned state;
        int features;
        int alignment;
        int lineWidth;
        int midLineWidth;
        int direction;
        QFont font;
        QString text;
        bool operator==(const PartKey&) const = default;
    };
    struct Part {
        PartKey key;
        QRect rect;
    };

    explicit PanelCacheStyle(QStyle* base);
    const QPixmap& PictureOf(const PictureKey& key, const QStyleOption& option, const QPainter& painter,
                             const QWidget* widget) const;

    mutable std::vector<Picture> m_pictures;
    mutable qint64 m_pictureBytes = 0;
    mutable std::vector<Part> m_parts;
};

}  // namespace tavo
