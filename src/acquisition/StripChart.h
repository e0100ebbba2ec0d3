#pragma once

#include <array>

#include "model/Program.h"
#include "model/StripChartData.h"

namespace tavo {

// The last 101 readings as bars, oldest on the left, in the step colour. The colour is read at
// every redraw, so a repaint shows the colour of the current step.
class StripChart {
public:
    static constexpr int kSlots = StripChartData::kSlots;

    StripChart(StripChartData& data, const Rgb& colour) : m_data(data), m_colour(colour) {}

    void AddPoint(float sngPoint);
    void SetPictureBox(DrawingSurface* pctBox);  // the PictureBox property
    void Repaint() { RedrawChart(); }            // repaint event of the picture box
    // The bars on the picture box are in another colour than the step's: a step changed since.
    bool Recoloured() const { return m_data.pictureBox && !(m_data.drawnColour == m_colour); }
    // An empty chart again, as when it was made: all bars 0, the next one at the left end.
    void Reset();

    const std::array<float, kSlots>& Values() const { return m_data.values; }
    int NextSlot() const { return m_data.next; }

private:
    void RedrawChart();
    void DrawChartFrame();

    StripChartData& m_data;
    const Rgb& m_colour;
};

// The program's strip chart, in the colour of the current step.
inline StripChart ChartOf(Program& program) {
    return StripChart(program.chart, program.run.ChartColour);
}

}  // namespace tavo
