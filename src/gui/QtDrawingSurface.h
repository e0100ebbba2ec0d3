#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "model/StripChartData.h"

namespace tavo {

// The strip chart's picture box: draws in user coordinates into an image that the canvas
// widget shows. Owned by the host, so the chart never points at a window that was rebuilt.
// The lines of one redraw share one painter (starting a painter costs more than a bar). A redraw
// is drawn when the picture is next looked at (the widget's paint, after the boxes the reading
// changed are on the screen); the widget is asked to show it when the redraw ends. A redraw
// brings back, and the widget shows again, only the pixels the bars cover now or covered before.
class QtDrawingSurface : public DrawingSurface {
public:
    // The widget that shows the picture; its size is the picture's size.
    void Show(QWidget* widget);  // nullptr: no widget shows it
    // A new size drops the picture: returns true when the chart must draw its frame again.
    bool Resize(const QSize& size);
    const QImage& Image() const;
    // How often the picture was cleared: a chart that redraws here always clears first.
    long Clears() const { return m_clears; }

    void SetAutoRedraw(bool on) override { m_autoRedraw = on; }
    void SetBackground(const Rgb& colour) override;
    void SetScale(double left, double top, double width, double height) override;
    void Clear() override;
    void SetLineWidth(int pixels) override { m_lineWidth = pixels < 1 ? 1 : pixels; }
    void Line(double x1, double y1, double x2, double y2, const Rgb& colour) override;
    void Rectangle(double x1, double y1, double x2, double y2, const Rgb& colour) override;
    void SetFontSize(int points) override { m_fontSize = points < 1 ? 1 : points; }
    double TextWidth(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    void Print(double x, double y, const std::string& text) override;
    void KeepAsBackground() override;
    void EndRedraw() override;

private:
    struct PendingLine {
        QPointF from;
        QPointF to;
        QColor colour;
        int width;
    };

    QPointF ToPixels(double x, double y) const;
    QFont Font() const;
    // Draws the redraw asked for so far into the image.
    void DrawPending() const;
    // The pixels a line of the current width may cover.
    QRect Covered(const QPointF& from, const QPointF& to) const;
    void Changed(const QRect& pixels);
    void ChangedAll() { Changed(m_image.rect()); }

    QPointer<QWidget> m_widget;
    mutable QImage m_image{1, 1, QImage::Format_RGB32};
    QImage m_picture;
    mutable std::vector<PendingLine> m_pending;  // the lines of a redraw not drawn yet
    mutable bool m_clearPending = false;         // the redraw starts from the kept picture
    QRect m_drawn;            // where the image, with the lines not drawn yet, may differ from the picture
    mutable QRect m_restore;  // what the cleared redraw brings back from the picture
    QRect m_toShow;           // the pixels the redraw under way changes
    QColor m_background = Qt::white;
    double m_left = 0;
    double m_top = 0;
    double m_width = 1;
    double m_height = 1;
    bool m_scaled = false;  // without a scale, user units are pixels
    int m_lineWidth = 1;
    int m_fontSize = 8;
    bool m_autoRedraw = false;
    long m_clears = 0;
};

}  // namespace tavo
