#include "gui/QtDrawingSurface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "gui/QtText.h"

namespace tavo {

void QtDrawingSurface::Show(QWidget* widget) {
    m_widget = widget;
}

bool QtDrawingSurface::Resize(const QSize& size) {
    const QSize wanted = size.expandedTo(QSize(1, 1));
    if (wanted == m_image.size() && !m_picture.isNull()) return false;
    EndPainter();
    m_image = QImage(wanted, QImage::Format_RGB32);
    m_image.fill(m_background);
    m_picture = QImage();  // the kept frame belongs to the old size; the chart draws it again
    Changed();
    return true;
}

void QtDrawingSurface::SetBackground(const Rgb& colour) {
    EndPainter();
    m_background = ToQColor(colour);
    m_image.fill(m_background);
    Changed();
}

void QtDrawingSurface::SetScale(double left, double top, double width, double height) {
    if (width == 0 || height == 0) return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    m_scaled = true;
}

QPointF QtDrawingSurface::ToPixels(double x, double y) const {
    if (!m_scaled) return QPointF(x, y);
    return QPointF((x - m_left) / m_width * m_image.width(), (y - m_top) / m_height * m_image.height());
}

void QtDrawingSurface::Clear() {
    EndPainter();
    if (m_picture.isNull())
        m_image.fill(m_background);
    else if (m_picture.size() == m_image.size() && m_picture.format() == m_image.format())
        // Into the pixels there: a redraw allocates no new image.
        std::memcpy(m_image.bits(), m_picture.constBits(), static_cast<std::size_t>(m_image.sizeInBytes()));
    else
        m_image = m_picture.copy();
    ++m_clears;
}

QPainter& QtDrawingSurface::LinePainter(const QColor& colour) {
    if (!m_painter) m_painter = std::make_unique<QPainter>(&m_image);
    const QPen& pen = m_painter->pen();
    if (pen.color() != colour || pen.width() != m_lineWidth || pen.capStyle() != Qt::FlatCap)
        m_painter->setPen(QPen(colour, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    return *m_painter;
}

void QtDrawingSurface::EndPainter() {
    m_painter.reset();
}

void QtDrawingSurface::Line(double x1, double y1, double x2, double y2, const Rgb& colour) {
    LinePainter(ToQColor(colour)).drawLine(ToPixels(x1, y1), ToPixels(x2, y2));
}

void QtDrawingSurface::EndRedraw() {
    EndPainter();
    Changed();
}

void QtDrawingSurface::Rectangle(double x1, double y1, double x2, double y2, const Rgb& colour) {
    EndPainter();
    QPainter painter(&m_image);
    painter.setPen(QPen(ToQColor(colour), m_lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized());
    Changed();
}

QFont QtDrawingSurface::Font() const {
    QFont font;
    font.setPointSize(m_fontSize);
    return font;
}

double QtDrawingSurface::TextWidth(const std::string& text) {
    const double pixels =
        QFontMetricsF(Font(), m_widget ? m_widget.data() : nullptr).horizontalAdvance(ToQt(text));
    return m_scaled ? pixels * std::abs(m_width) / m_image.width() : pixels;
}

double QtDrawingSurface::TextHeight(const std::string&) {
    const double pixels = QFontMetricsF(Font(), m_widget ? m_widget.data() : nullptr).height();
    return m_scaled ? pixels * std::abs(m_height) / m_image.height() : pixels;
}

void QtDrawingSurface::Print(double x, double y, const std::string& text) {
    EndPainter();
    QPainter painter(&m_image);
    painter.setFont(Font());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font());
    painter.drawText(ToPixels(x, y) + QPointF(0, metrics.ascent()), ToQt(text));
    Changed();
}

void QtDrawingSurface::KeepAsBackground() {
    EndPainter();
    m_picture = m_image.copy();
}

void QtDrawingSurface::Changed() {
    if (m_widget) m_widget->update();
}

}  // namespace tavo
