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
    m_data.pictureBox = pctBox;
    if (!pctBox) return;
    DrawChartFrame();
    RedrawChart();
}

void StripChart::AddPoint(float sngPoint) {
    m_data.values[static_cast<std::size_t>(m_data.next)] = sngPoint;
    m_data.next = static_cast<short>((m_data.next + 1) % kSlots);
    m_data.changes.Bump();
    RedrawChart();
}

void StripChart::Reset() {
    m_data.values.fill(0.0f);
    m_data.next = 0;
    m_data.changes.Bump();
    RedrawChart();
}

void StripChart::RedrawChart() {
    DrawingSurface* box = m_data.pictureBox;
    if (!box) return;
    box->Clear();
    box->SetLineWidth(kBarWidth);
    double x = 0;
    for (int i = 0; i < kSlots; ++i) {
        const float value = m_data.values[static_cast<std::size_t>((m_data.next + i) % kSlots)];
        box->Line(x, 0, x, value, m_colour);
        x += kBarStep;
    }
    m_data.drawnColour = m_colour;
    box->EndRedraw();
}

void StripChart::DrawChartFrame() {
    DrawingSurface* box = m_data.pictureBox;
    box->SetAutoRedraw(true);
    box->SetBackground(kWhite);
    box->SetScale(kScaleLeft, kScaleTop, kScaleWidth, kScaleHeight);
    // A new picture box size draws the frame again after bars: keep it thin all the same.
    box->SetLineWidth(kFrameWidth);
    box->Rectangle(0, 0, 1, 1, kBlack);
    box->Line(0, 0, -kTickLength, 0, kBlack);
    box->SetFontSize(kLabelFontSize);
    // Labels sit left of the frame, centred on their tick (y grows upwards).
    box->Print(-2 * box->TextWidth("0.0"), 0.5 * box->TextHeight("0.0"), "Min");
    box->Line(0, 1, -kTickLength, 1, kBlack);
    box->Print(-2 * box->TextWidth("1.0"), 1 + 0.5 * box->TextHeight("1.0"), "Max");
    box->EndRedraw();
    box->KeepAsBackground();
    box->SetAutoRedraw(false);
}

}  // namespace tavo
