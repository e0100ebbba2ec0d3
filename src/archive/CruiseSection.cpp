#include "archive/CruiseSection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "archive/ArchiveCache.h"
#include "archive/PalettePng.h"
#include "common/PlotAxis.h"
#include "common/Text.h"

namespace tavo {

const char* const kSectionMethod =
    "The colour field is gridded from the bottles: each cast's chlorophyll-a is interpolated "
    "linearly in depth between its bottles (log10 of the values; above the shallowest bottle its "
    "value, below the deepest nothing), and each point of the grid takes the two casts on either "
    "side of it, weighted by the inverse square of their distance along the track (inverse-distance "
    "weighting). Where only one of the two reaches a depth, the field there ends half-way between "
    "them; across a gap wider than four times the casts' median spacing it reaches half a median "
    "spacing from each cast. Nothing is painted below the deepest bottle.";

namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr std::string_view kMicrogramsPerLitre = "\xC2\xB5g/L";  // UTF-8, escaped on the page

// The panels' frame in pixels.
constexpr double kLeft = 70;
constexpr double kMinPlotWidth = 730;
constexpr double kPerCast = 9;  // the plot grows by this for every cast beyond what fits
constexpr double kInset = 24;   // keeps the first and last cast's dots off the frame
constexpr double kTop = 40;     // room for the labels above the frame
constexpr double kFullHeight = 300;
constexpr double kUpperHeight = 220;
constexpr double kBelow = 50;  // the distance axis and its title
constexpr double kBarGap = 40;
constexpr double kBarWidth = 18;
constexpr double kBarRoom = 110;
constexpr double kCellWidth = 4;  // of the grid, at least; the browser smooths it when drawn larger
constexpr int kMostColumns = 700;
constexpr double kCellHeight = 5;
constexpr double kLabelCharacter = 7;  // the widest digit of an 11 px sans-serif font, with room
constexpr double kLabelGap = 6;
constexpr double kTickCharacter = 7.5;  // 12 px
constexpr double kUpperLayerDeepest = 200;
constexpr double kChlMaxMargin = 50;  // below the deepest chlorophyll maximum
constexpr double kDecades = 4;        // the colour scale spans at most this, from the largest value down

// The profiles' panels.
constexpr int kPanelColumns = 5;
constexpr double kPanelWidth = 186;
constexpr double kPanelHeight = 250;
constexpr double kPanelLeft = 48;  // inside a panel
constexpr double kPanelRight = 176;
constexpr double kPanelTop = 34;
constexpr double kPanelBottom = 228;
constexpr std::size_t kPanelLabelCharacters = 24;

constexpr std::string_view kChlaColour = "#1b7a33";
constexpr std::string_view kPhaeoColour = "#8a5a20";
constexpr std::string_view kFlagColour = "#e00000";
constexpr std::string_view kGrid = "stroke=\"#d8d8d8\" stroke-width=\"1\"";

// Values beyond these are drawn at them, so the axis arithmetic stays within the numbers.
constexpr double kLargest = 1e6;

double Bounded(double value) {
    return std::isfinite(value) ? std::clamp(value, -kLargest, kLargest) : 0;
}

std::string Px(double value) {
    return Fixed(value, 1);
}

// Chlorophyll-a on a logarithmic scale from the smallest to the largest result of the cruise, at most
// kDecades wide.
struct ColourScale {
    double lowLog = -1;  // log10 of the values at the ends
    double highLog = 1;

    ColourScale() = default;
    ColourScale(double smallest, double largest) {
        if (!(largest > 0)) return;
        highLog = std::log10(largest);
        lowLog = std::max(std::log10(smallest), highLog - kDecades);
        if (highLog - lowLog < 0.5) {  // one value, or nearly: half a decade about it
            const double middle = (lowLog + highLog) / 2;
            lowLog = middle - 0.25;
            highLog = middle + 0.25;
        }
    }
    double FractionOfLog(double log) const {
        return std::clamp((log - lowLog) / (highLog - lowLog), 0.0, 1.0);
    }
    // 0 at the low end, 1 at the high end; zero and negative values at the low end.
    double Fraction(double value) const { return value > 0 ? FractionOfLog(std::log10(value)) : 0; }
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

std::array<std::uint8_t, 3> Rgb(double fraction) {
    const double at = std::clamp(fraction, 0.0, 1.0) * (kStops.size() - 1);
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(at), kStops.size() - 2);
    const double t = at - i;
    std::array<std::uint8_t, 3> rgb{};
    for (int c = 0; c < 3; ++c)
        rgb[c] = static_cast<std::uint8_t>(std::lround(kStops[i][c] + (kStops[i + 1][c] - kStops[i][c]) * t));
    return rgb;
}

std::string Colour(double fraction) {
    const auto rgb = Rgb(fraction);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

// The field's palette: entry 0 see-through, then kLevels steps of the colour map.
constexpr int kLevels = 64;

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

bool HasDepth(const CruiseSample& s) {
    return s.depthM && std::isfinite(*s.depthM);
}

bool Drawn(const CruiseSample& s) {
    return HasDepth(s) && s.chlaUgL && std::isfinite(*s.chlaUgL);
}

bool Flagged(const CruiseSample& s) {
    return !Trim(s.qc).empty();
}

bool HasPosition(const CruiseCast& cast) {
    return cast.latitude && cast.longitude && std::isfinite(*cast.latitude) && std::isfinite(*cast.longitude);
}

// "007", or "008/2" for the second cast of a table.
std::string CastName(const CruiseCast& cast) {
    const std::string number = Trim(cast.procNumber);
    return cast.cast > 1 ? number + "/" + std::to_string(cast.cast) : number;
}

// A text cut to at most count characters (UTF-8), an ellipsis marking the cut.
std::string Shortened(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xc0) == 0x80) continue;
        if (++characters == count) return text.substr(0, i) + "\xE2\x80\xA6";
    }
    return text;
}

// Where the panels' casts stand: at their distance along the track, else in processing order.
struct Track {
    std::vector<const CruiseCast*> casts;  // drawn, left to right
    std::vector<double> x;
    std::optional<double> totalKm;
    int withoutPosition = 0;  // left out
    double plotWidth = kMinPlotWidth;
    double Right() const { return kLeft + plotWidth; }
};

// The distance along the track of each of the casts, which all have a position.
std::optional<std::vector<double>> TrackKm(const std::vector<const CruiseCast*>& casts) {
    if (casts.size() < 2) return std::nullopt;
    std::vector<double> km = {0.0};
    for (std::size_t i = 1; i < casts.size(); ++i)
        km.push_back(km.back() + GreatCircleKm(*casts[i - 1]->latitude, *casts[i - 1]->longitude,
                                               *casts[i]->latitude, *casts[i]->longitude));
    if (!(km.back() > 0)) return std::nullopt;
    return km;
}

Track PlaceCasts(const std::vector<CruiseCast>& casts) {
    Track track;
    std::vector<const CruiseCast*> placed;
    for (const CruiseCast& cast : casts)
        if (HasPosition(cast)) placed.push_back(&cast);
    const auto km = TrackKm(placed);
    if (km) {
        track.withoutPosition = static_cast<int>(casts.size() - placed.size());
        track.casts = std::move(placed);
        track.totalKm = km->back();
    } else {
        for (const CruiseCast& cast : casts) track.casts.push_back(&cast);
    }
    const std::size_t n = track.casts.size();
    track.plotWidth = std::max(kMinPlotWidth, kPerCast * static_cast<double>(n) + 2 * kInset);
    const double from = kLeft + kInset;
    const double span = track.plotWidth - 2 * kInset;
    for (std::size_t i = 0; i < n; ++i) {
        if (km)
            track.x.push_back(from + (*km)[i] / km->back() * span);
        else
            track.x.push_back(n == 1 ? from + span / 2 : from + span * static_cast<double>(i) / (n - 1));
    }
    return track;
}

// A cast's chlorophyll-a at the depths of a grid's rows (log10; NaN where it has none).
std::vector<double> ResampledProfile(const CruiseCast& cast, const PlotAxis& depth, int rows) {
    std::vector<std::pair<double, double>> bottles;  // depth, log10 chl
    for (const CruiseSample* s : cast.samples)
        if (Drawn(*s) && *s->chlaUgL > 0) bottles.emplace_back(Bounded(*s->depthM), std::log10(*s->chlaUgL));
    std::sort(bottles.begin(), bottles.end());
    std::vector<double> values(static_cast<std::size_t>(rows), std::nan(""));
    if (bottles.empty()) return values;
    for (int r = 0; r < rows; ++r) {
        const double z = depth.low + (r + 0.5) / rows * (depth.high - depth.low);
        if (z > bottles.back().first) break;
        double& v = values[static_cast<std::size_t>(r)];
        if (z <= bottles.front().first) {
            v = bottles.front().second;
            continue;
        }
        const auto above = std::lower_bound(bottles.begin(), bottles.end(), std::pair(z, -1e300)) - 1;
        const auto below = above + 1;
        const double t = below->first > above->first ? (z - above->first) / (below->first - above->first) : 0;
        v = above->second + t * (below->second - above->second);
    }
    return values;
}

double MedianSpacing(const std::vector<double>& x) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i] - x[i - 1] > 1e-9) gaps.push_back(x[i] - x[i - 1]);
    if (gaps.empty()) return 0;  // one cast, or all at one place
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
    return gaps[gaps.size() / 2];
}

// The colour field of a panel as a PNG of palette indices, one pixel per cell of the grid.
std::string FieldPicture(const Track& track, const std::vector<const std::vector<double>*>& profiles,
                         int rows, const ColourScale& scale, int& columns) {
    columns = std::clamp(static_cast<int>(track.plotWidth / kCellWidth), 2, kMostColumns);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(columns * rows), 0);
    const std::vector<double>& x = track.x;
    const double median = MedianSpacing(x);
    const double reach = std::max(median / 2, kInset);
    const double gap = median > 0 ? 4 * median : 0;
    const auto level = [&](double log) {
        return static_cast<std::uint8_t>(1 +
                                         static_cast<int>(scale.FractionOfLog(log) * (kLevels - 1) + 0.5));
    };
    const double nan = std::nan("");
    const std::vector<double> none(static_cast<std::size_t>(rows), nan);
    for (int c = 0; c < columns && !x.empty(); ++c) {
        const double at = kLeft + (c + 0.5) * track.plotWidth / columns;
        // The casts either side, those of them within reach, and their weights.
        const std::size_t right =
            static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), at) - x.begin());
        const std::array<std::size_t, 2> sides = {right == 0 ? x.size() : right - 1, right};
        std::array<const double*, 2> values = {none.data(), none.data()};
        std::array<double, 2> distance = {1e300, 1e300};
        std::array<double, 2> weight = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const std::size_t i = sides[k];
            if (i >= x.size()) continue;
            const std::size_t other = k == 0 ? right : right - 1;
            const bool spanned = other < x.size() && std::abs(x[other] - x[i]) <= gap;
            if (!spanned && std::abs(at - x[i]) > reach) continue;
            values[k] = profiles[i]->data();
            distance[k] = std::abs(at - x[i]);
            weight[k] = 1 / std::max(distance[k] * distance[k], 1e-6);
        }
        const bool bothNear = distance[0] < 1e300 && distance[1] < 1e300;
        for (int r = 0; r < rows; ++r) {
            const double v0 = values[0][r];
            const double v1 = values[1][r];
            const bool has0 = !std::isnan(v0);
            const bool has1 = !std::isnan(v1);
            double v;
            if (has0 && has1)
                v = (weight[0] * v0 + weight[1] * v1) / (weight[0] + weight[1]);
            else if (has0 && !(bothNear && distance[0] > distance[1]))  // the field ends half-way
                v = v0;
            else if (has1 && !(bothNear && distance[1] > distance[0]))
                v = v1;
            else
                continue;
            cells[static_cast<std::size_t>(r * columns + c)] = level(v);
        }
    }
    std::vector<std::array<std::uint8_t, 3>> palette = {{255, 255, 255}};
    for (int i = 0; i < kLevels; ++i) palette.push_back(Rgb(static_cast<double>(i) / (kLevels - 1)));
    return PalettePng(columns, rows, cells, palette);
}

struct Ranges {
    PlotAxis depth{0, 1};
    PlotAxis upper{0, 1};
    PlotAxis pigment{0, 1};
    ColourScale colours;
    int notDrawn = 0;  // samples without a depth or a chlorophyll-a result
    int samples = 0;
};

// What a cast adds to the page's axes and scale.
struct CastRange {
    int samples = 0;
    int notDrawn = 0;
    double deepest = 0;
    double largest = 0;  // of both pigments
    double smallest = 0;
    double smallestChla = 0;  // of the positive results
    double largestChla = 0;
    double maximumAt = -1;  // the depth of its chlorophyll maximum
};

CastRange RangeOf(const CruiseCast& cast) {
    CastRange range;
    double castLargest = -1;
    for (const CruiseSample* s : cast.samples) {
        ++range.samples;
        if (!Drawn(*s)) ++range.notDrawn;
        if (!HasDepth(*s)) continue;
        const double depth = Bounded(*s->depthM);
        range.deepest = std::max(range.deepest, depth);
        for (const auto& value : {s->chlaUgL, s->phaeoUgL}) {
            if (!value) continue;
            range.largest = std::max(range.largest, Bounded(*value));
            range.smallest = std::min(range.smallest, Bounded(*value));
        }
        if (!s->chlaUgL) continue;
        const double chla = Bounded(*s->chlaUgL);
        if (chla > 0) {
            range.smallestChla = range.smallestChla > 0 ? std::min(range.smallestChla, chla) : chla;
            range.largestChla = std::max(range.largestChla, chla);
        }
        if (chla > castLargest) {
            castLargest = chla;
            range.maximumAt = depth;
        }
    }
    if (!(castLargest > 0)) range.maximumAt = -1;
    return range;
}

Ranges RangesOf(const std::vector<CruiseCast>& casts, CastParts& parts) {
    CastRange all;
    double deepestMaximum = 0;
    for (const CruiseCast& cast : casts) {
        const CastRange& r = parts.Of<CastRange>("range", cast, "", [&] { return RangeOf(cast); });
        all.samples += r.samples;
        all.notDrawn += r.notDrawn;
        all.deepest = std::max(all.deepest, r.deepest);
        all.largest = std::max(all.largest, r.largest);
        all.smallest = std::min(all.smallest, r.smallest);
        if (r.smallestChla > 0)
            all.smallestChla =
                all.smallestChla > 0 ? std::min(all.smallestChla, r.smallestChla) : r.smallestChla;
        all.largestChla = std::max(all.largestChla, r.largestChla);
        deepestMaximum = std::max(deepestMaximum, r.maximumAt);
    }
    Ranges ranges;
    ranges.samples = all.samples;
    ranges.notDrawn = all.notDrawn;
    ranges.depth = PlotAxis(0, all.deepest);
    const double upper = std::min({kUpperLayerDeepest, deepestMaximum + kChlMaxMargin, ranges.depth.high});
    ranges.upper = PlotAxis(0, upper);
    ranges.pigment = PlotAxis(all.smallest, all.largest, 3);
    ranges.colours = ColourScale(all.smallestChla, all.largestChla);
    return ranges;
}

std::string AxisKey(const PlotAxis& axis, int rows) {
    return Trimmed(axis.low, 6) + ":" + Trimmed(axis.high, 6) + ":" + std::to_string(rows);
}

void AddDepthAxis(std::vector<std::string>& svg, const PlotAxis& depth, double right, double top,
                  double bottom) {
    for (int i = 0; i <= depth.Ticks(); ++i) {
        const double y = depth.Place(depth.At(i), top, bottom);
        svg.push_back(Line(kLeft, y, right, y, kGrid));
        svg.push_back(Text(kLeft - 6, y + 4, "end", Fixed(depth.At(i), depth.decimals), " class=\"tick\""));
    }
    svg.push_back(Text(20, (top + bottom) / 2, "middle", "Depth (m)",
                       " font-weight=\"bold\" transform=\"rotate(-90 20 " + Px((top + bottom) / 2) + ")\""));
}

// Labels along a line, each at its x, kept only where it clears the one kept before it.
std::vector<std::size_t> ThinnedLabels(const std::vector<double>& x, const std::vector<std::string>& texts,
                                       double characterWidth, double gap) {
    std::vector<std::size_t> kept;
    double clear = -1e300;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double half = characterWidth * static_cast<double>(texts[i].size()) / 2;
        if (x[i] - half < clear) continue;
        kept.push_back(i);
        clear = x[i] + half + gap;
    }
    return kept;
}

void AddTrackAxis(std::vector<std::string>& svg, const Track& track, double bottom) {
    const double from = kLeft + kInset;
    const double span = track.plotWidth - 2 * kInset;
    std::vector<double> x;
    std::vector<std::string> texts;
    if (track.totalKm) {
        const int ticks = std::max(5, static_cast<int>(track.plotWidth / 90));
        const PlotAxis km(0, *track.totalKm, ticks);
        for (int i = 0; i <= km.Ticks() && km.At(i) <= *track.totalKm * (1 + 1e-9); ++i) {
            x.push_back(from + km.At(i) / *track.totalKm * span);
            texts.push_back(Fixed(km.At(i), km.decimals));
        }
    } else {
        for (std::size_t i = 0; i < track.casts.size(); ++i) {
            x.push_back(track.x[i]);
            texts.push_back(Trim(track.casts[i]->procNumber));
        }
    }
    for (const std::size_t i : ThinnedLabels(x, texts, kTickCharacter, 8)) {
        svg.push_back(Line(x[i], bottom, x[i], bottom + 5, "stroke=\"black\""));
        svg.push_back(Text(x[i], bottom + 18, "middle", texts[i], " class=\"tick\""));
    }
    svg.push_back(Text(
        kLeft + track.plotWidth / 2, bottom + 40, "middle",
        track.totalKm ? "Distance along the track (km)" : "Casts in processing order (too few positions)",
        " font-weight=\"bold\""));
}

void AddCastLabels(std::vector<std::string>& svg, const Track& track, double top) {
    std::vector<std::string> names;
    for (const CruiseCast* cast : track.casts) names.push_back(CastName(*cast));
    svg.push_back("<g class=\"cast-labels\" font-size=\"11\">");
    for (const std::size_t i : ThinnedLabels(track.x, names, kLabelCharacter, kLabelGap)) {
        svg.push_back("<text x=\"" + Px(track.x[i]) + "\" y=\"" + Px(top - 8) +
                      "\" text-anchor=\"middle\" class=\"cast-label\">" + EscapeXml(names[i]) +
                      Title(track.casts[i]->label) + "</text>");
    }
    svg.push_back("</g>");
}

void AddColourBar(std::vector<std::string>& svg, const ColourScale& scale, const std::string& gradient,
                  double left, double top, double bottom) {
    svg.push_back("<g class=\"colour-bar\">");
    svg.push_back("<rect x=\"" + Px(left) + "\" y=\"" + Px(top) + "\" width=\"" + Px(kBarWidth) +
                  "\" height=\"" + Px(bottom - top) + "\" fill=\"url(#" + gradient +
                  ")\" stroke=\"black\"/>");
    const auto y = [&](double value) { return bottom - scale.Fraction(value) * (bottom - top); };
    std::vector<double> ticks = scale.Ticks();
    // The ends of the scale, the cruise's smallest and largest result, unless a round value is near.
    for (const double end : {std::pow(10.0, scale.lowLog), std::pow(10.0, scale.highLog)})
        if (std::none_of(ticks.begin(), ticks.end(), [&](double t) { return std::abs(y(t) - y(end)) < 14; }))
            ticks.push_back(end);
    std::sort(ticks.begin(), ticks.end(), [&](double a, double b) { return y(a) > y(b); });
    double clear = 1e300;  // ticks closer than a line of text are left out
    for (const double value : ticks) {
        if (y(value) > clear) continue;
        clear = y(value) - 15;
        svg.push_back(Line(left + kBarWidth, y(value), left + kBarWidth + 5, y(value), "stroke=\"black\""));
        svg.push_back(
            Text(left + kBarWidth + 8, y(value) + 4, "start", TickText(value), " class=\"colour-tick\""));
    }
    svg.push_back(Text(left + kBarWidth / 2, top - 10, "middle",
                       "Chl a (" + std::string(kMicrogramsPerLitre) + ")", " font-weight=\"bold\""));
    svg.push_back("</g>");
}

// A cast's bottles in a panel: a path of dots down the cast's line, and the places of its flagged ones.
struct BottleMarks {
    std::string dots;
    std::vector<std::string> flagged;
};

// One panel of the section: the colour field to depth.high, the bottles on it.
std::vector<std::string> SectionPanel(const Track& track, const Ranges& ranges, const PlotAxis& depth,
                                      double height, bool labelled, const std::string& id,
                                      const std::string& title, CastParts& parts) {
    const double top = kTop;
    const double bottom = kTop + height;
    const double right = track.Right();
    const double width = right + kBarGap + kBarRoom;
    const double svgHeight = bottom + kBelow;
    std::vector<std::string> svg;
    svg.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" + id + "\" width=\"" + Px(width) +
                  "\" height=\"" + Px(svgHeight) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(svgHeight) +
                  "\" font-family=\"sans-serif\" font-size=\"12\">");
    svg.push_back(Title(title));
    svg.push_back("<defs><linearGradient id=\"" + id + "-scale\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">");
    for (std::size_t i = 0; i < kStops.size(); ++i) {
        const double at = static_cast<double>(i) / (kStops.size() - 1);
        svg.push_back("<stop offset=\"" + Fixed(at, 3) + "\" stop-color=\"" + Colour(at) + "\"/>");
    }
    svg.push_back("</linearGradient></defs>");
    AddDepthAxis(svg, depth, right, top, bottom);
    const int rows = std::max(2, static_cast<int>(height / kCellHeight));
    const std::string axisKey = AxisKey(depth, rows);
    std::vector<const std::vector<double>*> profiles;
    for (const CruiseCast* cast : track.casts)
        profiles.push_back(&parts.Of<std::vector<double>>(
            id + " profile", *cast, axisKey, [&] { return ResampledProfile(*cast, depth, rows); }));
    int columns = 0;
    const std::string picture = FieldPicture(track, profiles, rows, ranges.colours, columns);
    svg.push_back("<image class=\"field\" x=\"" + Px(kLeft) + "\" y=\"" + Px(top) + "\" width=\"" +
                  Px(track.plotWidth) + "\" height=\"" + Px(height) +
                  "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64," + Base64(picture) + "\"/>");
    // The bottles: one path a cast, drawn at the cast's place, kept while the cast and the axis stay.
    svg.push_back("<g id=\"" + id +
                  "-bottles\" fill=\"none\" stroke=\"black\" stroke-width=\"3\" "
                  "stroke-linecap=\"round\">");
    std::string flags;
    for (std::size_t i = 0; i < track.casts.size(); ++i) {
        const CruiseCast& cast = *track.casts[i];
        const BottleMarks& marks = parts.Of<BottleMarks>(id + " bottles", cast, axisKey, [&] {
            BottleMarks m;
            for (const CruiseSample* s : cast.samples) {
                if (!Drawn(*s) || Bounded(*s->depthM) > depth.high) continue;
                const std::string y = Px(depth.Place(Bounded(*s->depthM), top, bottom));
                m.dots += "M0 " + y + "h0";
                if (Flagged(*s)) m.flagged.push_back(y);
            }
            return m;
        });
        const std::string x = Px(track.x[i]);
        if (!marks.dots.empty())
            svg.push_back("<path class=\"bottles\" transform=\"translate(" + x + " 0)\" d=\"" + marks.dots +
                          "\"/>");
        for (const std::string& y : marks.flagged)
            flags += "<circle class=\"flagged\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"4.5\"/>";
    }
    svg.push_back("</g>");
    svg.push_back("<g id=\"" + id + "-flags\" fill=\"none\" stroke=\"" + std::string(kFlagColour) +
                  "\" stroke-width=\"2\">" + flags + "</g>");
    svg.push_back("<rect x=\"" + Px(kLeft) + "\" y=\"" + Px(top) + "\" width=\"" + Px(track.plotWidth) +
                  "\" height=\"" + Px(height) + "\" fill=\"none\" stroke=\"black\"/>");
    if (labelled) AddCastLabels(svg, track, top);
    AddTrackAxis(svg, track, bottom);
    AddColourBar(svg, ranges.colours, id + "-scale", right + kBarGap, top, bottom);
    svg.push_back("</svg>");
    return svg;
}

// One cast's profile in its panel, at the panel's place; the axes are the same in every panel, the
// looks of its elements in the profiles' style sheet.
std::string ProfilePanel(const CruiseCast& cast, const Ranges& ranges, double left, double top,
                         bool depthTicks) {
    const auto X = [&](double v) { return left + ranges.pigment.Place(Bounded(v), kPanelLeft, kPanelRight); };
    const auto Y = [&](double d) { return top + ranges.depth.Place(Bounded(d), kPanelTop, kPanelBottom); };
    const auto text = [](double x, double y, const char* cls, std::string_view content) {
        return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" class=\"" + cls + "\">" + EscapeXml(content) +
               "</text>";
    };
    std::string g = "<g class=\"profile\">";
    g += text(left + kPanelLeft, top + 14, "profile-label",
              Shortened(CastName(cast) + "  " + cast.label, kPanelLabelCharacters));
    g += "<use href=\"#profile-grid\" x=\"" + Px(left) + "\" y=\"" + Px(top) + "\"/>";
    for (int i = 0; i <= ranges.pigment.Ticks(); ++i)
        g += text(X(ranges.pigment.At(i)), top + kPanelBottom + 13, "pt",
                  Fixed(ranges.pigment.At(i), ranges.pigment.decimals));
    if (depthTicks)
        for (int i = 0; i <= ranges.depth.Ticks(); ++i)
            g += text(left + kPanelLeft - 4, Y(ranges.depth.At(i)) + 3, "dt",
                      Fixed(ranges.depth.At(i), ranges.depth.decimals));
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
            g += "<polyline class=\"" + std::string(chla ? "chla" : "phaeo") + "\" points=\"" + points +
                 "\"/>";
    }
    for (const CruiseSample* s : byDepth)
        if (s->chlaUgL && Flagged(*s))
            g += "<circle class=\"flagged\" cx=\"" + Px(X(*s->chlaUgL)) + "\" cy=\"" + Px(Y(*s->depthM)) +
                 "\" r=\"4\"/>";
    g += "</g>";
    return g;
}

std::vector<std::string> ProfilesSvg(const std::vector<CruiseCast>& casts, const Ranges& ranges,
                                     CastParts& parts) {
    const int columns = std::min<int>(kPanelColumns, static_cast<int>(casts.size()));
    const int rows = (static_cast<int>(casts.size()) + columns - 1) / columns;
    const double width = columns * kPanelWidth;
    const double height = rows * kPanelHeight + 10;
    std::vector<std::string> svg;
    svg.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"profiles\" width=\"" + Px(width) +
                  "\" height=\"" + Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
                  "\" font-family=\"sans-serif\" font-size=\"12\">");
    svg.push_back(Title("Chlorophyll-a and phaeopigment profiles of every cast"));
    svg.push_back(
        "<style>#profiles .pt{font-size:10px;text-anchor:middle}#profiles .dt{font-size:10px;text-anchor:end}"
        "#profiles .profile-label{font-size:12px;font-weight:bold}"
        "#profiles .chla{fill:none;stroke:" +
        std::string(kChlaColour) +
        ";stroke-width:1.5}"
        "#profiles .phaeo{fill:none;stroke:" +
        std::string(kPhaeoColour) +
        ";stroke-width:1.5;stroke-dasharray:4 2}"
        "#profiles .flagged{fill:none;stroke:" +
        std::string(kFlagColour) + ";stroke-width:1.5}</style>");
    // The grid and frame every panel shares.
    std::string grid = "<defs><g id=\"profile-grid\">";
    for (int i = 0; i <= ranges.pigment.Ticks(); ++i) {
        const double x = ranges.pigment.Place(ranges.pigment.At(i), kPanelLeft, kPanelRight);
        grid += Line(x, kPanelTop, x, kPanelBottom, kGrid);
    }
    for (int i = 0; i <= ranges.depth.Ticks(); ++i) {
        const double y = ranges.depth.Place(ranges.depth.At(i), kPanelTop, kPanelBottom);
        grid += Line(kPanelLeft, y, kPanelRight, y, kGrid);
    }
    grid += "<rect x=\"" + Px(kPanelLeft) + "\" y=\"" + Px(kPanelTop) + "\" width=\"" +
            Px(kPanelRight - kPanelLeft) + "\" height=\"" + Px(kPanelBottom - kPanelTop) +
            "\" fill=\"none\" stroke=\"black\"/></g></defs>";
    svg.push_back(grid);
    const std::string key = AxisKey(ranges.depth, 0) + " " + AxisKey(ranges.pigment, 0);
    for (std::size_t i = 0; i < casts.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const double left = column * kPanelWidth;
        const double top = static_cast<double>(i / static_cast<std::size_t>(columns)) * kPanelHeight;
        svg.push_back(
            parts.Of<std::string>("profile panel", casts[i], key + " " + Px(left) + " " + Px(top),
                                  [&] { return ProfilePanel(casts[i], ranges, left, top, column == 0); }));
    }
    svg.push_back("</svg>");
    return svg;
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

double GreatCircleKm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double dLat = (lat2 - lat1) * kRadians;
    const double dLon = (lon2 - lon1) * kRadians;
    const double sinLat = std::sin(dLat / 2);
    const double sinLon = std::sin(dLon / 2);
    const double a =
        sinLat * sinLat + std::cos(lat1 * kRadians) * std::cos(lat2 * kRadians) * sinLon * sinLon;
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

std::optional<std::vector<double>> AlongTrackKm(const std::vector<CruiseCast>& casts) {
    std::vector<const CruiseCast*> all;
    for (const CruiseCast& cast : casts) {
        if (!HasPosition(cast)) return std::nullopt;
        all.push_back(&cast);
    }
    return TrackKm(all);
}

std::string CruiseSectionFileName(const std::string& cruise) {
    return ArchiveFileStem(cruise) + "section.htm";
}

std::vector<std::string> CruiseSectionHtml(const std::vector<CruiseSample>& samples,
                                           const std::string& cruise, int labRuns) {
    std::vector<std::string> lab;
    for (const CruiseSample& s : samples) {
        if (!s.labRun) continue;
        if (std::find(lab.begin(), lab.end(), s.procNumber) == lab.end()) lab.push_back(s.procNumber);
    }
    std::vector<CruiseSample> kept;
    for (const CruiseSample& s : samples)
        if (!s.labRun) kept.push_back(s);
    CastParts parts;
    return CruiseSectionHtml(CastsOf(kept), cruise, labRuns + static_cast<int>(lab.size()), parts);
}

std::vector<std::string> CruiseSectionHtml(const std::vector<CruiseCast>& casts, const std::string& cruise,
                                           int labRuns, CastParts& parts) {
    const std::string name = EscapeXml(Trim(cruise));
    std::vector<std::string> page = {
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<title>Cruise " + name + ": chlorophyll-a section</title>",
        "<style>body{font-family:sans-serif;margin:16px}svg{display:block;margin:8px 0}"
        "p{max-width:60em}h2{font-size:1.1em;margin:16px 0 0}</style>",
        "</head>",
        "<body>",
        "<h1>Cruise " + name + ": chlorophyll-a section</h1>",
    };
    std::string left;
    const Track track = PlaceCasts(casts);
    if (track.withoutPosition > 0)
        left += Counted(track.withoutPosition, "cast without a position is", "casts without a position are") +
                " left out of the section (their profiles are below)";
    if (labRuns > 0)
        left += std::string(left.empty() ? "" : "; ") +
                Counted(labRuns, "lab or calibration run is", "lab or calibration runs are") + " left out";
    if (casts.empty()) {
        page.push_back("<p>No cast of this cruise is in the cruise database yet" +
                       (left.empty() ? std::string(".") : ": " + left + ".") + "</p>");
    } else {
        const Ranges ranges = RangesOf(casts, parts);
        page.push_back("<p>" + Counted(ranges.samples, "sample", "samples") + " at " +
                       Counted(static_cast<int>(casts.size()), "cast", "casts") + "; the section shows " +
                       Counted(static_cast<int>(track.casts.size()), "cast", "casts") +
                       ", labelled by processing "
                       "number (a second cast of a table as 008/2) as far as the labels fit." +
                       (left.empty() ? std::string() : " " + left + ".") + "</p>");
        page.push_back("<p>" + EscapeXml(kSectionMethod) +
                       " Black dots: the bottles; red rings: samples with a QC flag.</p>");
        page.push_back("<h2>The whole water column, 0 to " + Fixed(ranges.depth.high, ranges.depth.decimals) +
                       " m</h2>");
        for (std::string& line : SectionPanel(track, ranges, ranges.depth, kFullHeight, true, "section",
                                              "Chlorophyll-a section of cruise " + Trim(cruise), parts))
            page.push_back(std::move(line));
        page.push_back("<h2>The upper layer, 0 to " + Fixed(ranges.upper.high, ranges.upper.decimals) +
                       " m (the deepest chlorophyll maximum and " + Trimmed(kChlMaxMargin, 0) +
                       " m below it, at most " + Trimmed(kUpperLayerDeepest, 0) + " m)</h2>");
        for (std::string& line : SectionPanel(track, ranges, ranges.upper, kUpperHeight, true, "upper",
                                              "The upper layer of cruise " + Trim(cruise), parts))
            page.push_back(std::move(line));
        if (ranges.notDrawn > 0)
            page.push_back("<p>" + std::to_string(ranges.notDrawn) +
                           (ranges.notDrawn == 1
                                ? " sample has no depth or no chlorophyll-a result and is"
                                : " samples have no depth or no chlorophyll-a result and are") +
                           " not drawn in the section.</p>");
        page.push_back("<h2>Profiles</h2>");
        page.push_back("<p>Chl a (" + EscapeXml(kMicrogramsPerLitre) + "), solid green; Phaeo (" +
                       EscapeXml(kMicrogramsPerLitre) +
                       "), dashed brown; red rings: a QC flag; depth (m) downwards.</p>");
        for (std::string& line : ProfilesSvg(casts, ranges, parts)) page.push_back(std::move(line));
    }
    page.push_back("</body>");
    page.push_back("</html>");
    return page;
}

}  // namespace tavo
