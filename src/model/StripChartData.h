#pragma once

#include <array>
#include <string>

#include "model/Screen.h"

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
    virtual void EndRedraw() {}           // the picture is whole: the window may show it
};

// The strip chart's bars: the last 101 readings, oldest at `next`, and the picture box it draws on.
struct StripChartData {
    static constexpr int kSlots = 101;
    std::array<float, kSlots> values{};
    short next = 0;
    DrawingSurface* pictureBox = nullptr;
    Rgb drawnColour;      // the colour of the bars on the picture box now
    ChangeCount changes;  // of the bars, counted by the chart
};

}  // namespace tavo
