#include "gui/ChartCanvas.h"

#include <QPainter>

#include "acquisition/StripChart.h"
#include "model/Program.h"

namespace tavo {

ChartCanvas::ChartCanvas(Program& program, QtDrawingSurface& surface, QWidget* parent)
    : QWidget(parent), m_program(program), m_surface(surface) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_surface.Show(this);
}

ChartCanvas::~ChartCanvas() {
    m_surface.Show(nullptr);
}

void ChartCanvas::HandToChart() {
    m_surface.Show(this);
    ChartOf(m_program).SetPictureBox(&m_surface);
}

void ChartCanvas::resizeEvent(QResizeEvent*) {
    if (m_surface.Resize(size())) HandToChart();
}

void ChartCanvas::paintEvent(QPaintEvent*) {
    if (m_surface.Resize(size())) HandToChart();
    m_surface.SetPainting(true);
    m_surface.TakeCleared();
    ChartOf(m_program).Repaint();
    // A chart that draws nothing has not been handed this picture box yet.
    if (!m_surface.TakeCleared()) HandToChart();
    m_surface.SetPainting(false);
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface.Image());
}

}  // namespace tavo
