#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/StripChart.h"

namespace tavo {
namespace {

// Keeps what the chart drew since the surface was last cleared.
class RecordingSurface : public DrawingSurface {
public:
    struct Bar {
        double x;
        double top;
        Rgb colour;
    };
    std::vector<Bar> bars;
    std::vector<std::string> frame;  // what became the background
    std::vector<std::string> drawn;
    int lineWidth = 0;
    double scale[4] = {};

    void SetAutoRedraw(bool on) override { drawn.push_back(on ? "autoredraw on" : "autoredraw off"); }
    void SetBackground(const Rgb&) override {}
    void SetScale(double left, double top, double width, double height) override {
        scale[0] = left;
        scale[1] = top;
        scale[2] = width;
        scale[3] = height;
    }
    void Clear() override {
        bars.clear();
        drawn.clear();
    }
    void SetLineWidth(int pixels) override { lineWidth = pixels; }
    void Line(double x1, double y1, double x2, double y2, const Rgb& colour) override {
        if (x1 == x2 && y1 == 0) bars.push_back({x1, y2, colour});
        drawn.push_back("line");
    }
    void Rectangle(double, double, double, double, const Rgb&) override {
        drawn.push_back("rectangle " + std::to_string(lineWidth));
    }
    void SetFontSize(int) override {}
    double TextWidth(const std::string&) override { return 0.05; }
    double TextHeight(const std::string&) override { return 0.04; }
    void Print(double x, double y, const std::string& text) override {
        drawn.push_back(text + " at " + std::to_string(x) + "," + std::to_string(y));
    }
    void KeepAsBackground() override { frame = drawn; }
};

TEST(StripChart, DrawsTheFrameOnceAndTheNewestBarOnTheRight) {
    RecordingSurface surface;
    const Rgb green{0, 255, 0};
    StripChartData data;
    StripChart chart{data, green};
    chart.SetPictureBox(&surface);
    EXPECT_EQ(surface.scale[0], -0.2);
    EXPECT_EQ(surface.scale[1], 1.2);
    EXPECT_EQ(surface.scale[2], 1.4);
    EXPECT_EQ(surface.scale[3], -1.4);
    ASSERT_EQ(surface.frame.size(), 6u);
    EXPECT_EQ(surface.frame[1], "rectangle 1");
    EXPECT_EQ(surface.frame[3], "Min at -0.100000,0.020000");
    EXPECT_EQ(surface.frame[5], "Max at -0.100000,1.020000");
    for (int i = 0; i < 3; ++i) chart.AddPoint(0.5f);
    ASSERT_EQ(surface.bars.size(), 101u);
    EXPECT_EQ(surface.lineWidth, 3);
    for (int i = 0; i < 98; ++i) EXPECT_EQ(surface.bars[static_cast<std::size_t>(i)].top, 0.0) << i;
    for (int i = 98; i < 101; ++i) {
        const auto& bar = surface.bars[static_cast<std::size_t>(i)];
        EXPECT_NEAR(bar.x, i / 100.0, 1e-9);
        EXPECT_FLOAT_EQ(static_cast<float>(bar.top), 0.5f);
        EXPECT_EQ(bar.colour, (Rgb{0, 255, 0}));
    }
    surface.drawn.clear();  // the picture box took a new size: a blank picture, the frame again
    chart.SetPictureBox(&surface);
    EXPECT_EQ(surface.frame[1], "rectangle 1");
    EXPECT_FLOAT_EQ(static_cast<float>(surface.bars.back().top), 0.5f);
}

TEST(StripChart, TheHundredAndSecondValueOverwritesTheOldest) {
    RecordingSurface surface;
    const Rgb magenta{255, 0, 255};
    StripChartData data;
    StripChart chart{data, magenta};
    chart.SetPictureBox(&surface);
    for (int i = 0; i < 102; ++i) chart.AddPoint(static_cast<float>(i) / 1000);
    ASSERT_EQ(surface.bars.size(), 101u);
    EXPECT_FLOAT_EQ(static_cast<float>(surface.bars.front().top), 0.001f);
    EXPECT_FLOAT_EQ(static_cast<float>(surface.bars.back().top), 0.101f);
    EXPECT_EQ(chart.NextSlot(), 1);
}

TEST(StripChart, RepaintsInTheCurrentColourAndKeepsOutOfBandValues) {
    RecordingSurface surface;
    Rgb chartColour{0, 255, 0};
    StripChartData data;
    StripChart chart{data, chartColour};
    chart.AddPoint(1.5f);  // before any surface: kept, nothing drawn
    chart.AddPoint(-0.1f);
    chart.SetPictureBox(&surface);
    chartColour = Rgb{255, 0, 0};  // the step changed; the screen is uncovered
    chart.Repaint();
    EXPECT_FLOAT_EQ(static_cast<float>(surface.bars[99].top), 1.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(surface.bars[100].top), -0.1f);
    EXPECT_EQ(surface.bars[0].colour, (Rgb{255, 0, 0}));
}

TEST(StripChart, ResetEmptiesTheChartOnItsSurface) {
    RecordingSurface surface;
    const Rgb magenta{255, 0, 255};
    StripChartData data;
    StripChart chart{data, magenta};
    chart.SetPictureBox(&surface);
    for (int i = 0; i < 5; ++i) chart.AddPoint(0.5f);
    chart.Reset();
    EXPECT_EQ(chart.NextSlot(), 0);
    ASSERT_EQ(surface.bars.size(), 101u);
    for (const auto& bar : surface.bars) EXPECT_EQ(bar.top, 0.0);
    chart.AddPoint(0.25f);  // still drawing on the same surface
    EXPECT_FLOAT_EQ(static_cast<float>(surface.bars.back().top), 0.25f);
    EXPECT_EQ(surface.bars[99].top, 0.0);
}

}  // namespace
}  // namespace tavo
