#include "output/StationProfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "common/PlotAxis.h"
#include "common/NumberOf.h"
#include "output/HtmlText.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

// The picture's frame in pixels: the plot area and the room for the axes and the legend.
constexpr int kWidth = 680;
constexpr int kHeight = 460;
constexpr double kLeft = 70;
constexpr double kRight = 650;
constexpr double kTop = 60;
constexpr double kBottom = 380;

// Values beyond this are drawn at it, so that the axis arithmetic stays within the numbers.
constexpr double kLargest = 1e300;

double Bounded(double value) {
    return std::clamp(value, -kLargest, kLargest);
}

constexpr std::string_view kChlaColour = "#1b7a33";
constexpr std::string_view kPhaeoColour = "#8a5a20";
constexpr std::string_view kFlagColour = "#d01010";
// What a flag says, under the plot: the acid ratios its depth takes without one.
constexpr std::string_view kQcMeaning =
    "QC * to ****: acid ratio outside the band of its depth (to 40 m 1.6-2.0, to 80 m 1.45-1.85, "
    "to 120 m 1.1-2.0, deeper 1.0-1.6)";

bool StartsAsNumber(std::string_view text) {
    if (text.empty()) return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

std::optional<double> ResultOf(std::string_view text) {
    if (!StartsAsNumber(text)) return std::nullopt;
    const double value = NumberOf(text);
    if (value == kNoResult || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Fixed(double value, int decimals) {
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0.0"
    char text[512];  // the widest double in fixed notation has 309 digits
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Px(double value) {
    return Fixed(value, 1);
}

// A sample's marker; a legend key (key true) has the look without the sample's class and title.
std::string Marker(const ProfileSample& sample, bool chla, double x, double y, bool key = false) {
    const bool flagged = !sample.qc.empty();
    const std::string_view colour = chla ? kChlaColour : kPhaeoColour;
    const std::string fill = flagged ? "white" : std::string(colour);
    const std::string stroke = flagged ? std::string(kFlagColour) : std::string(colour);
    const std::string cls = key ? "key" : std::string(chla ? "chla" : "phaeo") + (flagged ? " flagged" : "");
    std::string title = "Tube " + sample.tube + ", " + sample.depthText + " m: " +
                        (chla ? "chlorophyll-a " + sample.chlaText : "phaeopigment " + sample.phaeoText);
    if (flagged) title += ", QC " + sample.qc;
    const std::string paint = " fill=\"" + fill + "\" stroke=\"" + stroke + "\" stroke-width=\"1.5\">" +
                              (key ? std::string() : "<title>" + EscapeHtml(title) + "</title>");
    if (chla)
        return "<circle class=\"" + cls + "\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"4.5\"" + paint +
               "</circle>";
    return "<rect class=\"" + cls + "\" x=\"" + Px(x - 4) + "\" y=\"" + Px(y - 4) +
           "\" width=\"8\" height=\"8\"" + paint + "</rect>";
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view style) {
    return "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) + "\" " +
           std::string(style) + "/>";
}

std::string Text(double x, double y, std::string_view anchor, std::string_view text,
                 std::string_view extra = {}) {
    return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
           std::string(extra) + ">" + std::string(text) + "</text>";
}

void AddAxes(std::vector<std::string>& svg, const PlotAxis& value, const PlotAxis& depth) {
    constexpr std::string_view kGrid = "stroke=\"#d8d8d8\" stroke-width=\"1\"";
    for (int i = 0; i <= value.Ticks(); ++i) {
        const double x = value.Place(value.At(i), kLeft, kRight);
        svg.push_back(Line(x, kTop, x, kBottom, kGrid));
        svg.push_back(Text(x, kTop - 8, "middle", Fixed(value.At(i), value.decimals)));
    }
    for (int i = 0; i <= depth.Ticks(); ++i) {
        const double y = depth.Place(depth.At(i), kTop, kBottom);
        svg.push_back(Line(kLeft, y, kRight, y, kGrid));
        svg.push_back(Text(kLeft - 8, y + 4, "end", Fixed(depth.At(i), depth.decimals)));
    }
    svg.push_back("<rect x=\"" + Px(kLeft) + "\" y=\"" + Px(kTop) + "\" width=\"" + Px(kRight - kLeft) +
                  "\" height=\"" + Px(kBottom - kTop) + "\" fill=\"none\" stroke=\"black\"/>");
    if (value.low < 0 && value.high > 0) {
        const double zero = value.Place(0, kLeft, kRight);
        svg.push_back(Line(zero, kTop, zero, kBottom, "stroke=\"#808080\" stroke-width=\"1\""));
    }
    svg.push_back(Text((kLeft + kRight) / 2, 24, "middle", "Chlorophyll-a and phaeopigment (&#181;g/L)",
                       " font-weight=\"bold\""));
    svg.push_back(
        Text(18, (kTop + kBottom) / 2, "middle", "Depth (m)",
             " font-weight=\"bold\" transform=\"rotate(-90 18 " + Px((kTop + kBottom) / 2) + ")\""));
}

void AddLegend(std::vector<std::string>& svg) {
    const double y = kBottom + 36;
    ProfileSample key;
    svg.push_back(Marker(key, true, kLeft + 6, y - 4, true));
    svg.push_back(Text(kLeft + 16, y, "start", "Chla (&#181;g/L)"));
    svg.push_back(Marker(key, false, kLeft + 146, y - 4, true));
    svg.push_back(Text(kLeft + 156, y, "start", "Phaeo (&#181;g/L)"));
    key.qc = "*";
    svg.push_back(Marker(key, true, kLeft + 286, y - 4, true));
    svg.push_back(Text(kLeft + 296, y, "start", "QC-flagged sample"));
    svg.push_back(Text(kLeft, y + 24, "start", kQcMeaning, " font-size=\"10\""));
}

// One pigment's markers joined in depth order, so the profile reads as a line down the cast.
void AddProfileLine(std::vector<std::string>& svg, const std::vector<ProfileSample>& samples, bool chla,
                    const PlotAxis& value, const PlotAxis& depth) {
    std::vector<std::pair<double, double>> points;  // depth, value
    for (const ProfileSample& s : samples)
        if (const auto& v = chla ? s.chla : s.phaeo) points.emplace_back(Bounded(s.depth), Bounded(*v));
    if (points.size() < 2) return;
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string line = std::string("<polyline class=\"") + (chla ? "chla" : "phaeo") + "-line\" points=\"";
    for (std::size_t i = 0; i < points.size(); ++i)
        line += (i ? " " : "") + Px(value.Place(points[i].second, kLeft, kRight)) + "," +
                Px(depth.Place(points[i].first, kTop, kBottom));
    line += "\" fill=\"none\" stroke=\"" + std::string(chla ? kChlaColour : kPhaeoColour) +
            "\" stroke-width=\"1.5\"/>";
    svg.push_back(line);
}

}  // namespace

std::optional<ProfileSample> ProfileSampleOf(const RowTexts& row) {
    ProfileSample sample;
    sample.tube = row[kColVial];
    sample.depthText = row[kColDepth];
    sample.chlaText = row[kColChla];
    sample.phaeoText = row[kColPhaeo];
    sample.qc = row[kColQc];
    if (!StartsAsNumber(sample.depthText)) return std::nullopt;
    sample.depth = NumberOf(sample.depthText);
    if (!std::isfinite(sample.depth)) return std::nullopt;
    sample.chla = ResultOf(sample.chlaText);
    sample.phaeo = ResultOf(sample.phaeoText);
    if (!sample.chla && !sample.phaeo) return std::nullopt;
    return sample;
}

std::vector<std::string> StationProfileSvg(const std::vector<ProfileSample>& samples) {
    if (samples.empty()) return {};
    double low = 0;
    double high = 0;
    double shallowest = 0;
    double deepest = 0;
    for (const ProfileSample& s : samples) {
        for (const auto& value : {s.chla, s.phaeo}) {
            if (!value) continue;
            low = std::min(low, Bounded(*value));
            high = std::max(high, Bounded(*value));
        }
        shallowest = std::min(shallowest, Bounded(s.depth));
        deepest = std::max(deepest, Bounded(s.depth));
    }
    const PlotAxis value(low, high);
    const PlotAxis depth(shallowest, deepest);

    std::vector<std::string> svg;
    svg.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"profile\" width=\"" +
                  std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " +
                  std::to_string(kWidth) + " " + std::to_string(kHeight) +
                  "\" font-family=\"sans-serif\" font-size=\"12\">");
    svg.push_back("<title>Chlorophyll-a and phaeopigment against depth</title>");
    AddAxes(svg, value, depth);
    AddProfileLine(svg, samples, false, value, depth);
    AddProfileLine(svg, samples, true, value, depth);
    for (const ProfileSample& s : samples) {
        const double y = depth.Place(Bounded(s.depth), kTop, kBottom);
        if (s.phaeo) svg.push_back(Marker(s, false, value.Place(Bounded(*s.phaeo), kLeft, kRight), y));
        if (s.chla) svg.push_back(Marker(s, true, value.Place(Bounded(*s.chla), kLeft, kRight), y));
    }
    AddLegend(svg);
    svg.push_back("</svg>");
    return svg;
}

}  // namespace tavo
