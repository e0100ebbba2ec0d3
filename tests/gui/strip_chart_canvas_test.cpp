// The strip chart on the real acquisition screen: bars land at the right end of the unit frame
// in the step colour, and a repaint of the picture box draws them in the colour of the moment.

#include <QBackingStore>
#include <QImage>
#include <QTest>

#include "acquisition/StripChart.h"
#include "gui/GuiHost.h"
#include "gui/QtText.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

class StripChartCanvas : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        WriteBaseFile("002", {"07"});
        StartWithTemplate();
        RunSamplesAs("TQA");
        ASSERT_TRUE(WaitUntil([&] { return View("frmAquire") && View("frmAquire")->isVisible(); }));
        m_canvas = Find<QWidget>("frmAquire", "pctCanvas");
        ASSERT_NE(m_canvas, nullptr);
        QTest::qWait(20);
    }
    // The columns of pixels in colour at chart height y (the frame runs from x 0 to 1).
    std::vector<int> ColumnsAt(double y, const QColor& colour) {
        const QImage picture = m_canvas->grab().toImage();
        const int row = static_cast<int>((1.2 - y) / 1.4 * picture.height());
        std::vector<int> columns;
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, row) == colour) columns.push_back(x);
        return columns;
    }
    int PixelOf(double x) const { return static_cast<int>((x + 0.2) / 1.4 * m_canvas->width()); }

    QWidget* m_canvas = nullptr;
};

TEST_F(StripChartCanvas, TheNewestBarsStandAtTheRightEndOfTheFrame) {
    EXPECT_EQ(m_canvas->toolTip(), "Visual aid for determining stable reading");
    State().run.ChartColour = kGreen;
    for (int i = 0; i < 3; ++i) ChartOf(State()).AddPoint(0.5f);
    const std::vector<int> bars = ColumnsAt(0.4, QColor(0, 255, 0));
    ASSERT_FALSE(bars.empty()) << "no bar drawn";
    EXPECT_GE(bars.front(), PixelOf(0.97)) << "the older 98 bars have no height";
    EXPECT_LE(bars.back(), PixelOf(1.0) + 2);
    EXPECT_TRUE(ColumnsAt(0.6, QColor(0, 255, 0)).empty()) << "the bars end at 0.5";
}

TEST_F(StripChartCanvas, ARepaintShowsTheBarsInTheCurrentStepColour) {
    State().run.ChartColour = kGreen;
    for (int i = 0; i < 40; ++i) ChartOf(State()).AddPoint(0.8f);
    EXPECT_FALSE(ColumnsAt(0.5, QColor(0, 255, 0)).empty());
    State().run.ChartColour = kRed;  // the step changed, no reading yet
    m_canvas->repaint();
    EXPECT_TRUE(ColumnsAt(0.5, QColor(0, 255, 0)).empty());
    const std::vector<int> red = ColumnsAt(0.5, QColor(255, 0, 0));
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.front(), PixelOf(0.61), 3) << "40 bars of the 101, the newest at the right";
}

TEST_F(StripChartCanvas, EachReadingIsDrawnOnceAndAPaintOnlyShowsIt) {
    State().run.ChartColour = kGreen;
    QtDrawingSurface& surface = m_session->Host().ChartSurface();
    for (int i = 0; i < 3; ++i) {
        const long before = surface.Clears();
        ChartOf(State()).AddPoint(0.5f);
        m_canvas->repaint();
        QTest::qWait(5);
        EXPECT_EQ(surface.Clears() - before, 1) << "reading " << i << ": drawn once, painted as drawn";
    }
    EXPECT_FALSE(ColumnsAt(0.4, QColor(0, 255, 0)).empty());
}

// The window shows again only where the bars stand now or stood before: what it shows after each
// reading is the chart's picture, with bars growing, shrinking, off the scale and below it, and
// the last tall bar leaving a chart of small ones.
TEST_F(StripChartCanvas, TheWindowShowsThePictureAfterEveryReading) {
    State().run.ChartColour = kGreen;
    QtDrawingSurface& surface = m_session->Host().ChartSurface();
    const float values[] = {0.2f, 0.9f, 0.05f, 1.5f, -0.3f, 0.0f, 0.6f, 0.6f, 0.01f, 1.0f};
    const int last = 20 + StripChart::kSlots + 2;  // the tall bars have all left
    for (int i = 0; i <= last; ++i) {
        ChartOf(State()).AddPoint(i < 20 ? values[i % 10] : 0.05f);
        if (i == 10) State().run.ChartColour = kRed;
        QTest::qWait(1);
        if (i >= 20 && i < last - 4) continue;
        const auto* shown = dynamic_cast<const QImage*>(m_canvas->window()->backingStore()->paintDevice());
        ASSERT_NE(shown, nullptr);
        const QRect place(m_canvas->mapTo(m_canvas->window(), QPoint(0, 0)), m_canvas->size());
        ASSERT_EQ(shown->copy(place).convertToFormat(QImage::Format_RGB32), surface.Image())
            << "reading " << i;
    }
}

TEST_F(StripChartCanvas, AFrameDrawnAgainForANewSizeStaysThin) {
    State().run.ChartColour = kGreen;
    for (int i = 0; i < 5; ++i) ChartOf(State()).AddPoint(0.5f);  // the bars leave a wide pen behind
    m_canvas->resize(m_canvas->width() + 40, m_canvas->height() + 20);
    QTest::qWait(20);
    const std::vector<int> frame = ColumnsAt(0.75, QColor(0, 0, 0));  // above the bars
    ASSERT_GE(frame.size(), 2u) << "both sides of the frame";
    int leftEdge = 1;
    while (leftEdge < static_cast<int>(frame.size()) && frame[leftEdge] == frame[leftEdge - 1] + 1)
        ++leftEdge;
    EXPECT_EQ(leftEdge, 1) << "the left side of the frame is one pixel wide";
    EXPECT_NEAR(frame.front(), PixelOf(0), 1);
    // Drawn again, not the old picture stretched: the window shows a chart drawn afresh at the size.
    QtDrawingSurface fresh;
    fresh.Resize(m_canvas->size());
    StripChartData same = State().chart;
    StripChart(same, State().run.ChartColour).SetPictureBox(&fresh);
    EXPECT_EQ(m_canvas->grab().toImage().convertToFormat(QImage::Format_RGB32), fresh.Image());
}

}  // namespace
}  // namespace tavo::testing
