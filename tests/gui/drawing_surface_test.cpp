// The strip chart's picture box: user coordinates onto pixels, and a kept picture that clearing
// brings back.

#include <gtest/gtest.h>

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
    EXPECT_TRUE(m_surface.TakeCleared());
    EXPECT_FALSE(m_surface.TakeCleared());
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

}  // namespace
}  // namespace tavo
