// The strip chart's picture box: user coordinates onto pixels, and a kept picture that clearing
// brings back.

#include <gtest/gtest.h>

#include "acquisition/StripChart.h"
#include "gui/QtDrawingSurface.h"

namespace tavo {
namespace {

const Rgb kGreen{0, 255, 0};
const Rgb kBlack{0, 0, 0};

class Surface : public ::testing::Test {
protected:
    void SetUp() override {
        m_surface.Resize(QSize(140, 140));
        m_surface.SetBackground(Rgb{255, 255, 255});
        m_surface.SetScale(-0.2, 1.2, 1.4, -1.4);  // the chart's frame: one unit is 100 pixels
    }
    QColor At(int x, int y) const { return m_surface.Image().pixelColor(x, y); }
    QtDrawingSurface m_surface;
};

TEST_F(Surface, LinesLandWhereTheScaleSays) {
    m_surface.SetLineWidth(3);
    m_surface.Line(0.5, 0, 0.5, 0.5, kGreen);  // a bar of half height in the middle
    EXPECT_EQ(At(70, 115), QColor(0, 255, 0));
    EXPECT_EQ(At(70, 75), QColor(0, 255, 0));
    EXPECT_EQ(At(70, 65), Qt::white) << "the bar ends at 0.5";
    EXPECT_EQ(At(69, 100), QColor(0, 255, 0)) << "three pixels wide";
    EXPECT_EQ(At(71, 100), QColor(0, 255, 0)) << "three pixels wide";
    EXPECT_EQ(At(67, 100), Qt::white);
    EXPECT_EQ(At(73, 100), Qt::white);
}

TEST_F(Surface, ClearBringsBackTheKeptFrame) {
    m_surface.Rectangle(0, 0, 1, 1, kBlack);
    m_surface.KeepAsBackground();
    m_surface.Line(0.5, 0, 0.5, 1.5, kGreen);  // off the top: clipped
    EXPECT_EQ(At(70, 0), QColor(0, 255, 0));
    m_surface.Clear();
    EXPECT_EQ(At(70, 50), Qt::white);
    EXPECT_EQ(At(20, 50), Qt::black) << "the frame's left edge";
    EXPECT_EQ(m_surface.Clears(), 1);
}

TEST_F(Surface, TextMetricsAreInUserUnits) {
    m_surface.SetFontSize(6);
    const double width = m_surface.TextWidth("0.0");
    const double height = m_surface.TextHeight("0.0");
    EXPECT_GT(width, 0.05);
    EXPECT_LT(width, 0.3);
    EXPECT_GT(height, 0.03);
    EXPECT_LT(height, 0.3);
}

TEST_F(Surface, ANewSizeDropsTheKeptPicture) {
    m_surface.KeepAsBackground();
    EXPECT_FALSE(m_surface.Resize(QSize(140, 140)));
    EXPECT_TRUE(m_surface.Resize(QSize(200, 100)));
    EXPECT_EQ(m_surface.Image().size(), QSize(200, 100));
}

// The bars of a redraw share one painter; each bar with a painter of its own, as the chart drew
// them before, must give the same picture, pixel for pixel.
TEST(StripChartPicture, OnePainterPerRedrawDrawsWhatAPainterPerBarDrew) {
    const Rgb colours[] = {{255, 0, 255}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}};
    for (const QSize size : {QSize(340, 160), QSize(257, 133), QSize(101, 61)}) {
        QtDrawingSurface drawn;
        drawn.Resize(size);
        StripChartData data;
        Rgb colour = colours[0];
        StripChart chart(data, colour);
        chart.SetPictureBox(&drawn);

        QtDrawingSurface reference;
        reference.Resize(size);
        StripChartData referenceData;
        StripChart(referenceData, colour).SetPictureBox(&reference);

        for (int i = 0; i < 130; ++i) {
            // Off-scale readings, nothing, negative ones and ordinary ones, in the steps' colours.
            const float value = i % 17 == 0   ? 1.5f
                                : i % 11 == 0 ? -0.3f
                                : i % 7 == 0  ? 0.0f
                                              : 0.05f + 0.0071f * i;
            colour = colours[(i / 25) % 4];
            chart.AddPoint(value);

            reference.Clear();
            reference.SetLineWidth(3);
            double x = 0;
            for (int slot = 0; slot < StripChart::kSlots; ++slot) {
                const float bar =
                    chart.Values()[static_cast<std::size_t>((chart.NextSlot() + slot) % StripChart::kSlots)];
                reference.Line(x, 0, x, bar, colour);
                reference.Image();  // drawn at once, with a painter of its own
                x += 1.0 / 100;
            }
            ASSERT_EQ(drawn.Image(), reference.Image())
                << "size " << size.width() << "x" << size.height() << " after reading " << i;
        }
    }
}

// A redraw brings back from the kept frame only what the bars before covered: after every
// reading the picture is the one a chart drawn afresh with the same bars has.
TEST(StripChartPicture, ARedrawLeavesThePictureOfAChartDrawnAfresh) {
    const QSize size(430, 150);
    QtDrawingSurface drawn;
    drawn.Resize(size);
    StripChartData data;
    Rgb colour{0, 255, 0};
    StripChart chart(data, colour);
    chart.SetPictureBox(&drawn);
    for (int i = 0; i < 120; ++i) {
        const float value = i % 13 == 0 ? 1.5f : i % 9 == 0 ? -0.4f : i % 5 == 0 ? 0.0f : 0.02f * (i % 50);
        if (i == 60) colour = Rgb{255, 0, 0};
        chart.AddPoint(value);
        if (i % 3 == 0) continue;  // two redraws before the picture is looked at
        QtDrawingSurface fresh;
        fresh.Resize(size);
        StripChartData same = data;
        StripChart(same, colour).SetPictureBox(&fresh);
        ASSERT_EQ(drawn.Image(), fresh.Image()) << "after reading " << i;
    }
}

// A tall bar at the left end leaves the chart in the first of two readings the picture is not looked
// at between: the second redraw must still bring back what that bar covered.
TEST(StripChartPicture, ABarThatLeftBetweenTwoLooksIsGone) {
    const QSize size(430, 150);
    QtDrawingSurface drawn;
    drawn.Resize(size);
    StripChartData data;
    const Rgb colour{0, 255, 0};
    StripChart chart(data, colour);
    chart.SetPictureBox(&drawn);
    chart.AddPoint(0.9f);
    for (int i = 1; i < StripChart::kSlots; ++i) {
        chart.AddPoint(0.1f);
        drawn.Image();
    }
    const auto fresh = [&] {
        QtDrawingSurface surface;
        surface.Resize(size);
        StripChartData same = data;
        StripChart(same, colour).SetPictureBox(&surface);
        return surface.Image();
    };
    ASSERT_EQ(drawn.Image(), fresh());
    const QImage withTallBar = drawn.Image();
    chart.AddPoint(0.1f);  // the tall bar leaves
    chart.AddPoint(0.1f);
    const QImage after = drawn.Image();
    EXPECT_EQ(after, fresh());
    EXPECT_NE(after, withTallBar) << "the tall bar was drawn before";
}

}  // namespace
}  // namespace tavo
