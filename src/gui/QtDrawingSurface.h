#pragma once

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "model/StripChartData.h"

namespace tavo {

// The strip chart's picture box: draws in user coordinates into an image that the canvas
// widget shows. Owned by the host, so the chart never points at a window that was rebuilt.
// The lines of one redraw share one painter (starting a painter costs more than a bar); the
// widget is asked to show the picture when the redraw ends.
class QtDrawingSurface : public DrawingSurface {
public:
    // The widget that shows the picture; its size is the picture's size.
    void Show(QWidget* widget);  // nullptr: no widget shows it
    // A new size drops the picture: returns true when the chart must draw its frame again.
    bool Resize(const QSize& size);
    const QImage& Image() const { return m_image; }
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
    QPointF ToPixels(double x, double y) const;
    QFont Font() const;
    QPainter& LinePainter(const QColor& colour);
    void EndPainter();
    void Changed();

    QPointer<QWidget> m_widget;
    QImage m_image{1, 1, QImage::Format_RGB32};
    QImage m_picture;
    std::unique_ptr<QPainter> m_painter;  // the lines' painter while a redraw draws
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
