#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "model/StripChartData.h"

namespace tavo {

// The strip chart's picture box: draws in user coordinates into an image that the canvas
// widget shows. Owned by the host, so the chart never points at a window that was rebuilt.
class QtDrawingSurface : public DrawingSurface {
public:
    // The widget that shows the picture; its size is the picture's size.
    void Show(QWidget* widget);  // nullptr: no widget shows it
    // A new size drops the picture: returns true when the chart must draw its frame again.
    bool Resize(const QSize& size);
    const QImage& Image() const { return m_image; }
    // Whether Clear ran since the last call: a chart that redraws here always clears first.
    bool TakeCleared();
    // While painting, drawing does not ask for another paint.
    void SetPainting(bool painting) { m_painting = painting; }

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

private:
    QPointF ToPixels(double x, double y) const;
    QFont Font() const;
    void Changed();

    QPointer<QWidget> m_widget;
    QImage m_image{1, 1, QImage::Format_RGB32};
    QImage m_picture;
    QColor m_background = Qt::white;
    double m_left = 0;
    double m_top = 0;
    double m_width = 1;
    double m_height = 1;
    bool m_scaled = false;  // without a scale, user units are pixels
    int m_lineWidth = 1;
    int m_fontSize = 8;
    bool m_autoRedraw = false;
    bool m_cleared = false;
    bool m_painting = false;
};

}  // namespace tavo
