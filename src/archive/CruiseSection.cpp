#include "archive/CruiseSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "common/PlotAxis.h"
#include "common/Text.h"

namespace tavo {
namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr std::string_view kMicrogramsPerLitre = "\xC2\xB5g/L";  // UTF-8, escaped on the page

// The section's frame in pixels.
constexpr double kWidth = 960;
constexpr double kLeft = 70;
constexpr double kRight = 800;
constexpr double kTop = 130;
constexpr double kBottom = 480;
constexpr double kHeight = 540;
constexpr double kInset = 24;  // keeps the first and last station's dots off the frame
constexpr double kBarLeft = 850;
constexpr double kBarWidth = 18;
constexpr double kDotRadius = 5;
constexpr double kLabelCharacter = 6.5;                     // the width of a label's character, about
constexpr double kLabelTurn = 50 * std::numbers::pi / 180;  // turned labels rise at 50 degrees

// The profiles' panels.
constexpr int kPanelColumns = 5;
constexpr double kPanelWidth = 186;
constexpr double kPanelHeight = 250;
constexpr double kPanelLeft = 48;  // inside a panel
constexpr double kPanelRight = 176;
constexpr double kPanelTop = 44;
constexpr double kPanelBottom = 228;
constexpr double kProfilesTop = 40;  // room for the legend

constexpr std::string_view kChlaColour = "#1b7a33";
constexpr std::string_view kPhaeoColour = "#8a5a20";
constexpr std::string_view kFlagColour = "#d01010";
constexpr std::string_view kGrid = "stroke=\"#d8d8d8\" stroke-width=\"1\"";

// Values beyond these are drawn at them, so the axis arithmetic stays within the numbers.
constexpr double kLargest = 1e6;

double Bounded(double value) {
    return std::isfinite(value) ? std::clamp(value, -kLargest, kLargest) : 0;
}

std::string Px(double value) {
    return Fixed(value, 1);
}

// Chlorophyll-a on a logarithmic scale from the smallest to the largest result of the cruise.
struct ColourScale {
    double lowLog = -1;  // log10 of the values at the ends
    double highLog = 1;

    explicit ColourScale(const std::vector<double>& values) {
        double smallest = 0;
        double largest = 0;
        for (const double v : values) {
            if (!(v > 0)) continue;
            smallest = smallest > 0 ? std::min(smallest, v) : v;
            largest = std::max(largest, v);
        }
        if (largest <= 0) return;
        lowLog = std::log10(smallest);
        highLog = std::log10(largest);
        if (highLog - lowLog < 0.5) {  // one value, or nearly: half a decade about it
            const double middle = (lowLog + highLog) / 2;
            lowLog = middle - 0.25;
            highLog = middle + 0.25;
        }
    }
    // 0 at the low end, 1 at the high end; zero and negative values at the low end.
    double Fraction(double value) const {
        if (!(value > 0)) return 0;
        return std::clamp((std::log10(value) - lowLog) / (highLog - lowLog), 0.0, 1.0);
    }
    // The round values on the scale: 1, 2 and 5 times the powers of ten inside it, else its ends.
    std::vector<double> Ticks() const {
        std::vector<double> ticks;
        for (int d = static_cast<int>(std::floor(lowLog)); d <= static_cast<int>(std::ceil(highLog)); ++d)
            for (const int m : {1, 2, 5}) {
                const double value = m * std::pow(10.0, d);
                const double at = std::log10(value);
                if (at >= lowLog - 1e-9 && at <= highLog + 1e-9) ticks.push_back(value);
            }
        if (ticks.size() < 2) ticks = {std::pow(10.0, lowLog), std::pow(10.0, highLog)};
        return ticks;
    }
};

// A value's text with two significant digits at most: 0.05, 0.26, 1, 2.3, 10.
std::string TickText(double value) {
    const int places = std::max(0, 1 - static_cast<int>(std::floor(std::log10(value))));
    return Trimmed(value, places);
}

// Stops of the viridis colour map, which reads in order in grey too.
constexpr std::array<std::array<int, 3>, 9> kStops = {{{0x44, 0x01, 0x54},
                                                       {0x47, 0x2d, 0x7b},
                                                       {0x3b, 0x52, 0x8b},
                                                       {0x2c, 0x72, 0x8e},
                                                       {0x21, 0x91, 0x8c},
                                                       {0x28, 0xae, 0x80},
                                                       {0x5e, 0xc9, 0x62},
                                                       {0xad, 0xdc, 0x30},
                                                       {0xfd, 0xe7, 0x25}}};

std::string Colour(double fraction) {
    const double at = std::clamp(fraction, 0.0, 1.0) * (kStops.size() - 1);
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(at), kStops.size() - 2);
    const double t = at - i;
    char text[8];
    const auto channel = [&](int c) {
        return static_cast<int>(std::lround(kStops[i][c] + (kStops[i + 1][c] - kStops[i][c]) * t));
    };
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(0), channel(1), channel(2));
    return text;
}

std::string Line(double x1, double y1, double x2, double y2, std::string_view style) {
    return "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) + "\" " +
           std::string(style) + "/>";
}

// text is escaped here; extra holds further attributes.
std::string Text(double x, double y, std::string_view anchor, std::string_view text,
                 std::string_view extra = {}) {
    return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + std::string(anchor) + "\"" +
           std::string(extra) + ">" + EscapeXml(text) + "</text>";
}

std::string Title(std::string_view text) {
    return "<title>" + EscapeXml(text) + "</title>";
}

// A sample is drawn where it has a depth; in the section only with a chlorophyll-a result.
bool HasDepth(const CruiseSample& s) {
    return s.depthM && std::isfinite(*s.depthM);
}

std::string Result(const std::optional<double>& value) {
    return value ? Fixed(*value, 3) + " " + std::string(kMicrogramsPerLitre) : "no result";
}

std::string SampleTitle(const CruiseCast& cast, const CruiseSample& s) {
    std::string title = cast.label + " (cast " + Trim(cast.procNumber) + ")";
    if (!Trim(s.bottle).empty()) title += ", bottle " + Trim(s.bottle);
    if (HasDepth(s)) title += ", " + Trimmed(*s.depthM, 2) + " m";
    title += ": Chl a " + Result(s.chlaUgL) + ", Phaeo " + Result(s.phaeoUgL);
    if (s.acidRatio) title += ", acid ratio " + Fixed(*s.acidRatio, 2);
    if (!Trim(s.qc).empty()) title += ", QC " + Trim(s.qc);
    if (const auto t = ParseUtc(s.utcTrip)) title += ", " + t->Iso().substr(0, 16) + " UTC";
    return title;
}

// Where each cast stands on the section: at its distance along the track, else in processing order.
struct Track {
    std::vector<double> x;
    std::optional<double> totalKm;
};

constexpr double kTrackFrom = kLeft + kInset;
constexpr double kTrackTo = kRight - kInset;

Track PlaceCasts(const std::vector<CruiseCast>& casts) {
    Track track;
    if (const auto km = AlongTrackKm(casts)) {
        track.totalKm = km->back();
        for (const double d : *km) track.x.push_back(kTrackFrom + d / km->back() * (kTrackTo - kTrackFrom));
        return track;
    }
    for (std::size_t i = 0; i < casts.size(); ++i)
        track.x.push_back(casts.size() == 1 ? (kTrackFrom + kTrackTo) / 2
                                            : kTrackFrom + (kTrackTo - kTrackFrom) * i / (casts.size() - 1));
    return track;
}

void AddDepthAxis(std::vector<std::string>& svg, const PlotAxis& depth, double left, double right, double top,
                  double bottom) {
    for (int i = 0; i <= depth.Ticks(); ++i) {
        const double y = depth.Place(depth.At(i), top, bottom);
        svg.push_back(Line(left, y, right, y, kGrid));
        svg.push_back(Text(left - 6, y + 4, "end", Fixed(depth.At(i), depth.decimals)));
    }
}

void AddTrackAxis(std::vector<std::string>& svg, const Track& track, const std::vector<CruiseCast>& casts) {
    if (track.totalKm) {
        const PlotAxis km(0, *track.totalKm);
        for (int i = 0; i <= km.Ticks() && km.At(i) <= *track.totalKm * (1 + 1e-9); ++i) {
            const double x = kTrackFrom + km.At(i) / *track.totalKm * (kTrackTo - kTrackFrom);
            svg.push_back(Line(x, kBottom, x, kBottom + 5, "stroke=\"black\""));
            svg.push_back(Text(x, kBottom + 18, "middle", Fixed(km.At(i), km.decimals)));
        }
        svg.push_back(Text((kLeft + kRight) / 2, kBottom + 40, "middle", "Distance along the track (km)",
                           " font-weight=\"bold\""));
        return;
    }
    const std::size_t every = std::max<std::size_t>(1, (casts.size() + 29) / 30);
    for (std::size_t i = 0; i < casts.size(); i += every) {
        svg.push_back(Line(track.x[i], kBottom, track.x[i], kBottom + 5, "stroke=\"black\""));
        svg.push_back(Text(track.x[i], kBottom + 18, "middle", Trim(casts[i].procNumber)));
    }
    svg.push_back(Text((kLeft + kRight) / 2, kBottom + 40, "middle",
                       "Casts in processing order (not every cast has a position)", " font-weight=\"bold\""));
}

// Whether the names of the stations along the top are turned, as they would run into one another.
bool LabelsTurned(const Track& track, const std::vector<CruiseCast>& casts) {
    std::size_t longest = 0;
    for (const CruiseCast& cast : casts) longest = std::max(longest, cast.label.size());
    double closest = kWidth;
    for (std::size_t i = 1; i < track.x.size(); ++i) closest = std::min(closest, track.x[i] - track.x[i - 1]);
    return closest < kLabelCharacter * longest + 8;
}

// The room above the frame that the labels and the colour bar's title take; the rest is cut off.
double RoomAbove(const Track& track, const std::vector<CruiseCast>& casts) {
    std::size_t longest = 0;
    for (const CruiseCast& cast : casts) longest = std::max(longest, cast.label.size());
    const double labels =
        LabelsTurned(track, casts) ? kLabelCharacter * longest * std::sin(kLabelTurn) + 16 : 24;
    return std::clamp(labels, 34.0, kTop);
}

void AddStationLabels(std::vector<std::string>& svg, const Track& track,
                      const std::vector<CruiseCast>& casts) {
    const bool turned = LabelsTurned(track, casts);
    svg.push_back("<g id=\"station-labels\" font-size=\"11\">");
    for (std::size_t i = 0; i < casts.size(); ++i) {
        const double x = track.x[i];
        const double y = kTop - 8;
        const std::string extra =
            " class=\"station-label\"" +
            (turned ? " transform=\"rotate(-50 " + Px(x) + " " + Px(y) + ")\"" : std::string());
        svg.push_back(Text(x, y, turned ? "start" : "middle", casts[i].label, extra));
    }
    svg.push_back("</g>");
}

void AddColourBar(std::vector<std::string>& svg, const ColourScale& scale) {
    svg.push_back("<g id=\"colour-bar\">");
    svg.push_back("<rect x=\"" + Px(kBarLeft) + "\" y=\"" + Px(kTop) + "\" width=\"" + Px(kBarWidth) +
                  "\" height=\"" + Px(kBottom - kTop) + "\" fill=\"url(#chla-scale)\" stroke=\"black\"/>");
    const auto y = [&](double value) { return kBottom - scale.Fraction(value) * (kBottom - kTop); };
    std::vector<double> ticks = scale.Ticks();
    // The ends of the scale, the cruise's smallest and largest result, unless a round value is near.
    for (const double end : {std::pow(10.0, scale.lowLog), std::pow(10.0, scale.highLog)})
        if (std::none_of(ticks.begin(), ticks.end(), [&](double t) { return std::abs(y(t) - y(end)) < 14; }))
            ticks.push_back(end);
    for (const double value : ticks) {
        svg.push_back(
            Line(kBarLeft + kBarWidth, y(value), kBarLeft + kBarWidth + 5, y(value), "stroke=\"black\""));
        svg.push_back(
            Text(kBarLeft + kBarWidth + 8, y(value) + 4, "start", TickText(value), " class=\"colour-tick\""));
    }
    svg.push_back(Text(kBarLeft + kBarWidth / 2, kTop - 14, "middle",
                       "Chl a (" + std::string(kMicrogramsPerLitre) + ")", " font-weight=\"bold\""));
    svg.push_back("</g>");
}

std::string Dot(double x, double y, const std::string& fill, bool flagged, const std::string& title) {
    return std::string("<circle class=\"") + (flagged ? "sample flagged" : "sample") + "\" cx=\"" + Px(x) +
           "\" cy=\"" + Px(y) + "\" r=\"" + Px(kDotRadius) + "\" fill=\"" + fill + "\"" +
           (flagged ? " stroke=\"black\" stroke-width=\"2\"" : " stroke=\"none\"") + ">" + Title(title) +
           "</circle>";
}

struct Ranges {
    PlotAxis depth{0, 1};
    PlotAxis pigment{0, 1};
    ColourScale colours{{}};
    int notDrawn = 0;  // samples without a depth or a chlorophyll-a result
};

Ranges RangesOf(const std::vector<CruiseSample>& samples) {
    double deepest = 0;
    double largest = 0;
    double smallest = 0;
    std::vector<double> chla;
    Ranges ranges;
    for (const CruiseSample& s : samples) {
        if (!HasDepth(s) || !s.chlaUgL || !std::isfinite(*s.chlaUgL)) ++ranges.notDrawn;
        if (!HasDepth(s)) continue;
        deepest = std::max(deepest, Bounded(*s.depthM));
        for (const auto& value : {s.chlaUgL, s.phaeoUgL}) {
            if (!value) continue;
            largest = std::max(largest, Bounded(*value));
            smallest = std::min(smallest, Bounded(*value));
        }
        if (s.chlaUgL) chla.push_back(Bounded(*s.chlaUgL));
    }
    ranges.depth = PlotAxis(0, deepest);
    ranges.pigment = PlotAxis(smallest, largest, 3);
    ranges.colours = ColourScale(chla);
    return ranges;
}

std::vector<std::string> SectionSvg(const std::vector<CruiseCast>& casts, const Ranges& ranges,
                                    const std::string& cruise) {
    const Track track = PlaceCasts(casts);
    const double cut = kTop - RoomAbove(track, casts);
    std::vector<std::string> svg;
    svg.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"section\" width=\"" + Px(kWidth) +
                  "\" height=\"" + Px(kHeight - cut) + "\" viewBox=\"0 " + Px(cut) + " " + Px(kWidth) + " " +
                  Px(kHeight - cut) + "\" font-family=\"sans-serif\" font-size=\"12\">");
    svg.push_back(Title("Chlorophyll-a section of cruise " + cruise));
    svg.push_back("<defs><linearGradient id=\"chla-scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">");
    for (std::size_t i = 0; i < kStops.size(); ++i) {
        const double at = static_cast<double>(i) / (kStops.size() - 1);
        svg.push_back("<stop offset=\"" + Fixed(at, 3) + "\" stop-color=\"" + Colour(at) + "\"/>");
    }
    svg.push_back("</linearGradient></defs>");
    AddDepthAxis(svg, ranges.depth, kLeft, kRight, kTop, kBottom);
    svg.push_back(
        Text(20, (kTop + kBottom) / 2, "middle", "Depth (m)",
             " font-weight=\"bold\" transform=\"rotate(-90 20 " + Px((kTop + kBottom) / 2) + ")\""));
    AddTrackAxis(svg, track, casts);
    for (std::size_t i = 0; i < casts.size(); ++i) {
        double deepest = -1;
        for (const CruiseSample* s : casts[i].samples)
            if (HasDepth(*s) && s->chlaUgL) deepest = std::max(deepest, Bounded(*s->depthM));
        if (deepest >= 0)  // the cast's line ends at its deepest sample: nothing is drawn below it
            svg.push_back(Line(track.x[i], kTop, track.x[i], ranges.depth.Place(deepest, kTop, kBottom),
                               "class=\"cast\" stroke=\"#a0a0a0\" stroke-width=\"1\""));
    }
    svg.push_back("<g id=\"samples\">");
    for (std::size_t i = 0; i < casts.size(); ++i)
        for (const CruiseSample* s : casts[i].samples) {
            if (!HasDepth(*s) || !s->chlaUgL) continue;
            const double y = ranges.depth.Place(Bounded(*s->depthM), kTop, kBottom);
            svg.push_back(Dot(track.x[i], y, Colour(ranges.colours.Fraction(*s->chlaUgL)),
                              !Trim(s->qc).empty(), SampleTitle(casts[i], *s)));
        }
    svg.push_back("</g>");
    svg.push_back("<rect x=\"" + Px(kLeft) + "\" y=\"" + Px(kTop) + "\" width=\"" + Px(kRight - kLeft) +
                  "\" height=\"" + Px(kBottom - kTop) + "\" fill=\"none\" stroke=\"black\"/>");
    AddStationLabels(svg, track, casts);
    AddColourBar(svg, ranges.colours);
    svg.push_back("<circle cx=\"" + Px(kLeft + 6) + "\" cy=\"" + Px(kHeight - 10) + "\" r=\"" +
                  Px(kDotRadius) + "\" fill=\"white\" stroke=\"black\" stroke-width=\"2\"/>");
    svg.push_back(Text(kLeft + 16, kHeight - 6, "start", "outlined: a sample with a QC flag"));
    svg.push_back("</svg>");
    return svg;
}

std::string Marker(bool chla, double x, double y, bool flagged, const std::string& title) {
    const std::string_view colour = chla ? kChlaColour : kPhaeoColour;
    const std::string paint = " fill=\"" + (flagged ? std::string("white") : std::string(colour)) +
                              "\" stroke=\"" + std::string(flagged ? kFlagColour : colour) +
                              "\" stroke-width=\"1.5\">" + (title.empty() ? std::string() : Title(title));
    // A legend's key (no title) has the look without the sample's class.
    const std::string cls = title.empty()
                                ? std::string("key")
                                : std::string(chla ? "chla" : "phaeo") + (flagged ? " flagged" : "");
    if (chla)
        return "<circle class=\"" + cls + "\" cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"3.5\"" + paint +
               "</circle>";
    return "<rect class=\"" + cls + "\" x=\"" + Px(x - 3) + "\" y=\"" + Px(y - 3) +
           "\" width=\"6\" height=\"6\"" + paint + "</rect>";
}

// One station's profile in its panel; the axes are the same in every panel.
void AddPanel(std::vector<std::string>& svg, const CruiseCast& cast, const Ranges& ranges, double left,
              double top) {
    const auto X = [&](double v) { return left + ranges.pigment.Place(Bounded(v), kPanelLeft, kPanelRight); };
    const auto Y = [&](double d) { return top + ranges.depth.Place(Bounded(d), kPanelTop, kPanelBottom); };
    svg.push_back("<g class=\"profile\">");
    svg.push_back(Text(left + (kPanelLeft + kPanelRight) / 2, top + 14, "middle", cast.label,
                       " class=\"profile-label\" font-weight=\"bold\""));
    svg.push_back(Text(left + (kPanelLeft + kPanelRight) / 2, top + 27, "middle",
                       "cast " + Trim(cast.procNumber), " font-size=\"10\""));
    for (int i = 0; i <= ranges.pigment.Ticks(); ++i) {
        const double x = X(ranges.pigment.At(i));
        svg.push_back(Line(x, top + kPanelTop, x, top + kPanelBottom, kGrid));
        svg.push_back(Text(x, top + kPanelBottom + 13, "middle",
                           Fixed(ranges.pigment.At(i), ranges.pigment.decimals), " font-size=\"10\""));
    }
    for (int i = 0; i <= ranges.depth.Ticks(); ++i) {
        const double y = Y(ranges.depth.At(i));
        svg.push_back(Line(left + kPanelLeft, y, left + kPanelRight, y, kGrid));
        svg.push_back(Text(left + kPanelLeft - 4, y + 3, "end",
                           Fixed(ranges.depth.At(i), ranges.depth.decimals), " font-size=\"10\""));
    }
    svg.push_back("<rect x=\"" + Px(left + kPanelLeft) + "\" y=\"" + Px(top + kPanelTop) + "\" width=\"" +
                  Px(kPanelRight - kPanelLeft) + "\" height=\"" + Px(kPanelBottom - kPanelTop) +
                  "\" fill=\"none\" stroke=\"black\"/>");
    std::vector<const CruiseSample*> byDepth;
    for (const CruiseSample* s : cast.samples)
        if (HasDepth(*s)) byDepth.push_back(s);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const CruiseSample* a, const CruiseSample* b) { return *a->depthM < *b->depthM; });
    for (const bool chla : {false, true}) {
        std::string points;
        for (const CruiseSample* s : byDepth) {
            const auto& value = chla ? s->chlaUgL : s->phaeoUgL;
            if (value) points += (points.empty() ? "" : " ") + Px(X(*value)) + "," + Px(Y(*s->depthM));
        }
        if (!points.empty())
            svg.push_back("<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
                          std::string(chla ? kChlaColour : kPhaeoColour) + "\" stroke-width=\"1.2\"" +
                          (chla ? "" : " stroke-dasharray=\"4 2\"") + "/>");
        for (const CruiseSample* s : byDepth) {
            const auto& value = chla ? s->chlaUgL : s->phaeoUgL;
            if (value)
                svg.push_back(
                    Marker(chla, X(*value), Y(*s->depthM), !Trim(s->qc).empty(), SampleTitle(cast, *s)));
        }
    }
    svg.push_back("</g>");
}

std::vector<std::string> ProfilesSvg(const std::vector<CruiseCast>& casts, const Ranges& ranges) {
    const int columns = std::min<int>(kPanelColumns, static_cast<int>(casts.size()));
    const int rows = (static_cast<int>(casts.size()) + columns - 1) / columns;
    const double width = std::max(kWidth, columns * kPanelWidth);
    const double height = kProfilesTop + rows * kPanelHeight + 10;
    std::vector<std::string> svg;
    svg.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"profiles\" width=\"" + Px(width) +
                  "\" height=\"" + Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
                  "\" font-family=\"sans-serif\" font-size=\"12\">");
    svg.push_back(Title("Chlorophyll-a and phaeopigment profiles of every station"));
    svg.push_back(Marker(true, 20, 16, false, ""));
    svg.push_back(Text(30, 20, "start", "Chl a (" + std::string(kMicrogramsPerLitre) + ")"));
    svg.push_back(Marker(false, 150, 16, false, ""));
    svg.push_back(Text(160, 20, "start", "Phaeo (" + std::string(kMicrogramsPerLitre) + ")"));
    svg.push_back(Marker(true, 280, 16, true, ""));
    svg.push_back(Text(290, 20, "start", "QC flag; depth (m) downwards"));
    for (std::size_t i = 0; i < casts.size(); ++i)
        AddPanel(svg, casts[i], ranges, (i % columns) * kPanelWidth,
                 kProfilesTop + (i / columns) * kPanelHeight);
    svg.push_back("</svg>");
    return svg;
}

}  // namespace

double GreatCircleKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLon = (lon2 - lon1) * kRadians;
    const double a = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * std::pow(std::sin(dLon / 2), 2);
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<std::vector<double>> AlongTrackKm(const std::vector<CruiseCast>& casts) {
    if (casts.size() < 2) return std::nullopt;
    std::vector<double> km;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        const CruiseCast& cast = casts[i];
        if (!cast.latitude || !cast.longitude || !std::isfinite(*cast.latitude) ||
            !std::isfinite(*cast.longitude))
            return std::nullopt;
        km.push_back(i == 0 ? 0.0
                            : km.back() + GreatCircleKm(*casts[i - 1].latitude, *casts[i - 1].longitude,
                                                        *cast.latitude, *cast.longitude));
    }
    if (!(km.back() > 0)) return std::nullopt;
    return km;
}

std::string CruiseSectionFileName(const std::string& cruise) {
    return ArchiveFileStem(cruise) + "section.htm";
}

std::vector<std::string> CruiseSectionHtml(const std::vector<CruiseSample>& samples,
                                           const std::string& cruise) {
    const std::vector<CruiseCast> casts = CastsOf(samples);
    const std::string name = EscapeXml(Trim(cruise));
    std::vector<std::string> page = {
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<title>Cruise " + name + ": chlorophyll-a section</title>",
        "<style>body{font-family:sans-serif;margin:16px}svg{display:block;margin:8px 0}</style>",
        "</head>",
        "<body>",
        "<h1>Cruise " + name + ": chlorophyll-a section</h1>",
    };
    if (casts.empty()) {
        page.push_back("<p>No station of this cruise is in the cruise database yet.</p>");
    } else {
        const Ranges ranges = RangesOf(samples);
        page.push_back("<p>" + std::to_string(samples.size()) + " samples at " +
                       std::to_string(casts.size()) + (casts.size() == 1 ? " cast" : " casts") +
                       ". Point at a dot for its values.</p>");
        for (std::string& line : SectionSvg(casts, ranges, Trim(cruise))) page.push_back(std::move(line));
        if (ranges.notDrawn > 0)
            page.push_back("<p>" + std::to_string(ranges.notDrawn) +
                           (ranges.notDrawn == 1
                                ? " sample has no depth or no chlorophyll-a result and is"
                                : " samples have no depth or no chlorophyll-a result and are") +
                           " not drawn in the section.</p>");
        page.push_back("<h2>Profiles</h2>");
        for (std::string& line : ProfilesSvg(casts, ranges)) page.push_back(std::move(line));
    }
    page.push_back("</body>");
    page.push_back("</html>");
    return page;
}

}  // namespace tavo
