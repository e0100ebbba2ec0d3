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

const QImage& QtDrawingSurface::Image() const {
    DrawPending();
    return m_image;
}

bool QtDrawingSurface::Resize(const QSize& size) {
    const QSize wanted = size.expandedTo(QSize(1, 1));
    if (wanted == m_image.size() && !m_picture.isNull()) return false;
    m_pending.clear();
    m_clearPending = false;
    m_image = QImage(wanted, QImage::Format_RGB32);
    m_image.fill(m_background);
    m_picture = QImage();  // the kept frame belongs to the old size; the chart draws it again
    m_drawn = m_image.rect();
    m_restore = m_toShow = QRect();
    ChangedAll();
    return true;
}

void QtDrawingSurface::SetBackground(const Rgb& colour) {
    m_pending.clear();
    m_clearPending = false;
    m_background = ToQColor(colour);
    m_image.fill(m_background);
    m_drawn = m_image.rect();
    m_restore = m_toShow = QRect();
    ChangedAll();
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
    // What was drawn since is covered by the kept picture anyway.
    m_pending.clear();
    m_restore |= m_drawn;
    m_toShow |= m_drawn;
    m_drawn = QRect();
    m_clearPending = true;
    ++m_clears;
}

void QtDrawingSurface::DrawPending() const {
    if (m_clearPending) {
        m_clearPending = false;
        const QRect back = m_restore & m_image.rect();
        m_restore = QRect();
        if (m_picture.isNull()) {
            m_image.fill(m_background);
        } else if (m_picture.size() == m_image.size() && m_picture.format() == m_image.format() &&
                   m_image.depth() == 32) {
            // Into the pixels there, only where the picture was drawn over: a redraw allocates no
            // new image and copies only the bars' part.
            const auto bytes = static_cast<std::size_t>(back.width()) * 4;
            for (int y = back.top(); y <= back.bottom(); ++y)
                std::memcpy(m_image.scanLine(y) + back.left() * 4,
                            m_picture.constScanLine(y) + back.left() * 4, bytes);
        } else {
            m_image = m_picture.copy();
        }
    }
    if (m_pending.empty()) return;
    QPainter painter(&m_image);
    for (const PendingLine& line : m_pending) {
        const QPen& pen = painter.pen();
        if (pen.color() != line.colour || pen.width() != line.width || pen.capStyle() != Qt::FlatCap)
            painter.setPen(QPen(line.colour, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.from, line.to);
    }
    m_pending.clear();
}

QRect QtDrawingSurface::Covered(const QPointF& from, const QPointF& to) const {
    // Half the pen each side, and a pixel more for the rounding to whole pixels.
    const double margin = m_lineWidth / 2.0 + 2;
    return QRectF(from, to).normalized().adjusted(-margin, -margin, margin, margin).toAlignedRect() &
           m_image.rect();
}

void QtDrawingSurface::Line(double x1, double y1, double x2, double y2, const Rgb& colour) {
    const QPointF from = ToPixels(x1, y1);
    const QPointF to = ToPixels(x2, y2);
    m_pending.push_back({from, to, ToQColor(colour), m_lineWidth});
    const QRect covered = Covered(from, to);
    m_drawn |= covered;
    m_toShow |= covered;
}

void QtDrawingSurface::EndRedraw() {
    // Where the bars before stood and where the new ones stand.
    Changed(m_toShow);
    m_toShow = QRect();
}

void QtDrawingSurface::Rectangle(double x1, double y1, double x2, double y2, const Rgb& colour) {
    DrawPending();
    QPainter painter(&m_image);
    painter.setPen(QPen(ToQColor(colour), m_lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized());
    m_drawn = m_image.rect();
    ChangedAll();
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
    DrawPending();
    QPainter painter(&m_image);
    painter.setFont(Font());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font());
    painter.drawText(ToPixels(x, y) + QPointF(0, metrics.ascent()), ToQt(text));
    m_drawn = m_image.rect();
    ChangedAll();
}

void QtDrawingSurface::KeepAsBackground() {
    DrawPending();
    m_picture = m_image.copy();
    m_drawn = QRect();
}

void QtDrawingSurface::Changed(const QRect& pixels) {
    // The widget asks for its paint once the event that drew is done, so the boxes the same
    // reading changed reach the screen first.
    if (!m_widget) return;
    if (pixels.isEmpty()) return;
    QMetaObject::invokeMethod(
        m_widget, [widget = m_widget, pixels] { widget->update(pixels); }, Qt::QueuedConnection);
}

}  // namespace tavo
