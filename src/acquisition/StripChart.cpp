#include "acquisition/StripChart.h"

namespace tavo {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr double kScaleLeft = -0.2;
constexpr double kScaleTop = 1.2;
constexpr double kScaleWidth = 1.4;
constexpr double kScaleHeight = -1.4;
constexpr double kTickLength = 0.02;
constexpr int kLabelFontSize = 6;
constexpr int kFrameWidth = 1;
constexpr int kBarWidth = 3;
constexpr double kBarStep = 1.0 / 100;

}  // namespace

void StripChart::SetPictureBox(DrawingSurface* pctBox) {
    mPct = pctBox;
    if (!mPct) return;
    DrawChartFrame();
    RedrawChart();
}

void StripChart::AddPoint(float sngPoint) {
    m_values[static_cast<std::size_t>(m_next)] = sngPoint;
    m_next = static_cast<short>((m_next + 1) % kSlots);
    RedrawChart();
}

void StripChart::Reset() {
    m_values.fill(0.0f);
    m_next = 0;
    RedrawChart();
}

void StripChart::RedrawChart() {
    if (!mPct) return;
    mPct->Clear();
    mPct->SetLineWidth(kBarWidth);
    double x = 0;
    for (int i = 0; i < kSlots; ++i) {
        const float value = m_values[static_cast<std::size_t>((m_next + i) % kSlots)];
        mPct->Line(x, 0, x, value, m_colour);
        x += kBarStep;
    }
}

void StripChart::DrawChartFrame() {
    mPct->SetAutoRedraw(true);
    mPct->SetBackground(kWhite);
    mPct->SetScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
    // A new picture box size draws the frame again after bars: keep it thin all the same.
    mPct->SetLineWidth(kFrameWidth);
    mPct->Rectangle(0, 0, 1, 1, kBlack);
    mPct->Line(0, 0, -kTickLength, 0, kBlack);
    mPct->SetFontSize(kLabelFontSize);
    // Labels sit left of the frame, centred on their tick (y grows upwards).
    mPct->Print(-2 * mPct->TextWidth("0.0"), 0.5 * mPct->TextHeight("0.0"), "Min");
    mPct->Line(0, 1, -kTickLength, 1, kBlack);
    mPct->Print(-2 * mPct->TextWidth("1.0"), 1 + 0.5 * mPct->TextHeight("1.0"), "Max");
    mPct->KeepAsBackground();
    mPct->SetAutoRedraw(false);
}

}  // namespace tavo
