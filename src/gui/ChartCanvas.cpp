#include "gui/ChartCanvas.h"

#include <QPaintEvent>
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

// The chart draws into the picture when a reading comes; a paint shows that picture. Only a
// picture box the chart does not draw on yet, or bars of a step left since, are drawn here.
void ChartCanvas::paintEvent(QPaintEvent* event) {
    StripChart chart = ChartOf(m_program);
    if (m_surface.Resize(size()) || m_program.chart.pictureBox != &m_surface)
        HandToChart();
    else if (chart.Recoloured())
        chart.Repaint();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_surface.Image(), event->rect());
}

}  // namespace tavo
