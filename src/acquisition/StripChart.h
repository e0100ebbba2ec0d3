#pragma once

#include <array>
#include <string>

#include "screen/Screen.h"

namespace tavo {

// What the strip chart needs of a picture box.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void SetAutoRedraw(bool on) = 0;  // keep what is drawn
    virtual void SetBackground(const Rgb& colour) = 0;
    virtual void SetScale(double left, double top, double width, double height) = 0;
    virtual void Clear() = 0;  // back to the kept picture
    virtual void SetLineWidth(int pixels) = 0;
    virtual void Line(double x1, double y1, double x2, double y2, const Rgb& colour) = 0;
    virtual void Rectangle(double x1, double y1, double x2, double y2, const Rgb& colour) = 0;
    virtual void SetFontSize(int points) = 0;
    virtual double TextWidth(const std::string& text) = 0;                // in user units, as a magnitude
    virtual double TextHeight(const std::string& text) = 0;               // in user units, as a magnitude
    virtual void Print(double x, double y, const std::string& text) = 0;  // top-left at (x, y)
    virtual void KeepAsBackground() = 0;  // what is drawn so far becomes the picture Clear restores
};

// The last 101 readings as bars, oldest on the left, in the step colour. The colour is read at
// every redraw, so a repaint shows the colour of the current step.
class StripChart {
public:
    static constexpr int kSlots = 101;

    explicit StripChart(const Rgb& colour) : m_colour(colour) {}

    void AddPoint(float sngPoint);
    void SetPictureBox(DrawingSurface* pctBox);  // the PictureBox property
    void Repaint() { RedrawChart(); }            // repaint event of the picture box
    // An empty chart again, as when it was made: all bars 0, the next one at the left end.
    void Reset();

    const std::array<float, kSlots>& Values() const { return m_values; }
    int NextSlot() const { return m_next; }

private:
    void RedrawChart();
    void DrawChartFrame();

    DrawingSurface* mPct = nullptr;
    std::array<float, kSlots> m_values{};
    short m_next = 0;
    const Rgb& m_colour;
};

}  // namespace tavo
