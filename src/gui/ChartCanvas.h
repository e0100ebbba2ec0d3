#pragma once

#include <QWidget>

#include "gui/QtDrawingSurface.h"

namespace tavo {

struct Program;

// The picture box `pctCanvas`: shows the strip chart's surface and lets the chart redraw on
// every paint, so covering and uncovering the window shows the bars in the current colour.
class ChartCanvas : public QWidget {
public:
    ChartCanvas(Program& program, QtDrawingSurface& surface, QWidget* parent);
    ~ChartCanvas() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HandToChart();

    Program& m_program;
    QtDrawingSurface& m_surface;
};

}  // namespace tavo
