/*
 * Turns the judged quality rows of a cruise into one web page with inline SVG charts, and into
 * short texts that name the stations needing a look. FindingsOf is the common source: it gathers
 * findings by station, and the summary, the notice for one station, the findings table and the
 * links to it all draw on its result. QualityPageHtml appends lines to one vector from top to
 * bottom, handing that vector to ChartOf for each standard and to Row and Head for the tables.
 * Nothing is judged here: states and verdicts arrive with the rows.
 */
#include "archive/QualityPage.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "archive/ArchiveText.h"

namespace tavo {
namespace {

// The time-series programme's published triplicate figures (2006, 12 cruises, 100 % acetone).
constexpr const char* kPublishedCv =
    "HOT triplicates (2006, 12 cruises): mean CV 6.5 % for chlorophyll a and 8.1 % for phaeopigment; "
    "single cruises 1.9&#8211;23.9 % and 0.9&#8211;19.1 %.";

// Any key other than the three fixed ones is taken as the name of a copro standard: "3-1" becomes
// "copro 3-1".
std::string StandardName(const std::string& standard) {
    if (standard == "blank") return "blank";
    if (standard == "low") return "low standard";
    if (standard == "high") return "high standard";
    return "copro " + standard;
}

// The sign is chosen from the rounded text, not from value, so a small positive figure that rounds
// to zero gets no plus. A negative one brings its minus from Fixed.
std::string Signed(double value, int decimals) {
    const std::string text = Fixed(value, decimals);
    return (text[0] == '-' || std::stod(text) == 0 ? "" : "+") + text;
}

// The dash for an absent value is a character reference, so the result is markup already and must
// not pass through EscapeXml again.
std::string Opt(const std::optional<double>& value, int decimals) {
    return value ? Fixed(*value, decimals) : "&#8212;";
}

// Gives both the id of a findings row and the target of the links to it. The two match because
// they are built here from the same number.
std::string Anchor(const std::string& procNumber) { return "station-" + AsciiText(procNumber); }

// A station with findings links to its row of the findings; any other is named only.
std::string Link(const std::string& procNumber, const std::vector<StationFinding>& findings) {
    const bool listed = std::any_of(findings.begin(), findings.end(),
                                    [&](const StationFinding& f) { return f.procNumber == procNumber; });
    if (!listed) return EscapeXml(procNumber);
    return "<a href=\"#" + Anchor(procNumber) + "\">" + EscapeXml(procNumber) + "</a>";
}

// The worse of the begin and end deviation, as the summary quotes it.
double WorstDeviation(const StandardRow& r) {
    // An absent deviation counts as 0, and a tie goes to the begin value. The sign is kept: begin
    // +8 and end -12 give -12.
    const double begin = r.deviationPct.value_or(0);
    const double end = r.endDeviationPct.value_or(0);
    return std::abs(end) > std::abs(begin) ? end : begin;
}

// Chart measures in units of the SVG viewBox, not screen pixels; the style sheet scales the whole.
// They leave a plot area of 870 by 184 inside the margins for the tick and station labels.
constexpr double kWidth = 960;
constexpr double kHeight = 240;
constexpr double kLeft = 70;
constexpr double kRight = 20;
constexpr double kTop = 16;
constexpr double kBottom = 40;

// An empty or unknown state is drawn grey, so a reading that has not been judged does not look
// like a good one.
const char* StateColour(const std::string& state) {
    if (state == "action") return "#c0392b";
    if (state == "warning") return "#e67e22";
    if (state == "ok") return "#1b7a33";
    return "#555555";
}

// Appends heading, reference text and SVG for one standard. points holds its rows in the order
// they are to be drawn; reference may be null.
void ChartOf(const std::string& standard, const std::vector<const StandardRow*>& points, const ReferenceRow* reference,
             double bandPct, std::vector<std::string>& out) {
    const std::string name = StandardName(standard);
    out.push_back("<h3 id=\"chart-" + AsciiText(standard) + "\">" + EscapeXml(name) + "</h3>");
    // A reference row can be there without a value. It then gives no limits, but its station count
    // still goes into the message below.
    const bool hasReference = reference && reference->reference;
    if (!hasReference)
        out.push_back("<p class=\"nodata\">No reference yet for the " + EscapeXml(name) + ": " +
                      std::to_string(reference ? reference->stations : 0) +
                      " station(s) read it and no calibration gives it, so it has no control limits. The "
                      "readings are drawn without them.</p>");
    else
        out.push_back("<p>Reference " + Fixed(*reference->reference, 4) + " (" + EscapeXml(reference->source) +
                      "), &#963; " + Opt(reference->sigma, 4) + "; warning at &#177;2&#963;, action at &#177;3&#963; " +
                      (bandPct > 0 ? "or beyond &#177;" + Trimmed(bandPct, 2) + " %" : std::string()) +
                      ". The limits stay as the reference period set them.</p>");
    // The value range: every reading and every limit drawn.
    std::vector<double> ys;
    for (const StandardRow* p : points) {
        if (p->value) ys.push_back(*p->value);
        if (p->endValue) ys.push_back(*p->endValue);
    }
    std::vector<std::pair<double, std::string>> lines;  // value, class
    if (hasReference) {
        const double ref = *reference->reference;
        lines.push_back({ref, "reference"});
        // Without a sigma above zero the four limits would all fall on the reference line, so they
        // are left out. With reference 2.0 and sigma 0.1 they lie at 1.7, 1.8, 2.2 and 2.3.
        if (reference->sigma && *reference->sigma > 0)
            for (const int k : {-3, -2, 2, 3})
                lines.push_back({ref + k * *reference->sigma, std::abs(k) == 3 ? "action-limit" : "warning-limit"});
        // The band is a percentage of the reference itself and needs no sigma: 10 % around 2.0
        // gives 1.8 and 2.2. A bandPct of 0 or less switches it off, here and in the text above.
        if (bandPct > 0)
            for (const int side : {-1, 1}) lines.push_back({ref * (1 + side * bandPct / 100.0), "band"});
    }
    // Limits count towards the range as well, so their lines stay inside the plot even when all
    // readings lie close to the reference.
    for (const auto& line : lines) ys.push_back(line.first);
    double low = *std::min_element(ys.begin(), ys.end());
    double high = *std::max_element(ys.begin(), ys.end());
    // A flat range would make y divide by zero or by almost nothing. Readings that are all 2.0 get
    // 1.0 to 3.0, and readings that are all 0 get -0.0005 to 0.0005.
    if (high - low < 1e-6) {
        low -= 0.5 * std::max(std::abs(low), 1e-3);
        high += 0.5 * std::max(std::abs(high), 1e-3);
    }
    const double pad = (high - low) * 0.08;
    low -= pad;
    high += pad;
    const double plotW = kWidth - kLeft - kRight;
    const double plotH = kHeight - kTop - kBottom;
    // Points are spaced evenly by their index, not by time. A single point sits in the middle,
    // which also avoids dividing by zero; three points lie at 70, 505 and 940.
    const auto x = [&](std::size_t i) {
        return kLeft + (points.size() == 1 ? plotW / 2 : plotW * static_cast<double>(i) / static_cast<double>(points.size() - 1));
    };
    // SVG counts y downwards, so the scale is turned over: high lands on 16, the top of the plot,
    // and low on 200, its bottom.
    const auto y = [&](double v) { return kTop + plotH * (high - v) / (high - low); };
    out.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" viewBox=\"0 0 " + Fixed(kWidth, 0) + " " +
                  Fixed(kHeight, 0) + "\" role=\"img\" aria-label=\"" + EscapeXml(name) + " over the cruise\">");
    out.push_back("<rect x=\"" + Fixed(kLeft, 1) + "\" y=\"" + Fixed(kTop, 1) + "\" width=\"" + Fixed(plotW, 1) +
                  "\" height=\"" + Fixed(plotH, 1) + "\" fill=\"#ffffff\" stroke=\"#999999\"/>");
    for (const auto& [value, kind] : lines) {
        // The kind serves as the CSS class and picks colour and dash. Whatever is not one of the
        // three kinds named here is drawn as a warning limit, so a new kind needs its own case in
        // both lines.
        const char* colour = kind == "reference" ? "#1f4e79" : kind == "band" ? "#3a7bd5" : kind == "action-limit" ? "#c0392b" : "#e67e22";
        const char* dash = kind == "reference" ? "" : kind == "band" ? " stroke-dasharray=\"2 3\"" : " stroke-dasharray=\"6 4\"";
        out.push_back("<line class=\"" + kind + "\" x1=\"" + Fixed(kLeft, 1) + "\" x2=\"" + Fixed(kLeft + plotW, 1) +
                      "\" y1=\"" + Fixed(y(value), 1) + "\" y2=\"" + Fixed(y(value), 1) + "\" stroke=\"" + colour +
                      "\" stroke-width=\"1.2\"" + dash + "/>");
    }
    // Axis: a few values on y, thinned station labels on x so that none overlap.
    for (int t = 0; t <= 4; ++t) {
        // Five ticks at equal steps from low to high, the padding included, so the labels are
        // rarely round numbers. The 4 added to y below moves the text baseline so that the digits
        // stand level with their value.
        const double v = low + (high - low) * t / 4.0;
        out.push_back("<text class=\"y-tick\" x=\"" + Fixed(kLeft - 6, 1) + "\" y=\"" + Fixed(y(v) + 4, 1) +
                      "\" text-anchor=\"end\" font-size=\"11\">" + Fixed(v, 4) + "</text>");
    }
    // Allows 34 units for each label. Up to 25 points fit in 870 units with every one labelled; 26
    // points give a step of 2, and 60 points a step of 3.
    const std::size_t step = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(points.size() * 34.0 / plotW)));
    for (std::size_t i = 0; i < points.size(); i += step)
        out.push_back("<text class=\"station-label\" x=\"" + Fixed(x(i), 1) + "\" y=\"" + Fixed(kHeight - kBottom + 16, 1) +
                      "\" text-anchor=\"middle\" font-size=\"11\">" + EscapeXml(points[i]->procNumber) + "</text>");
    out.push_back("<text x=\"" + Fixed(kLeft + plotW / 2, 1) + "\" y=\"" + Fixed(kHeight - 6, 1) +
                  "\" text-anchor=\"middle\" font-size=\"12\">Station (processing number)</text>");
    std::string path;
    // A station without a begin value is passed over but keeps its place on x, so the line runs
    // straight from its left neighbour to its right one. The first point that has a value opens
    // the path with "M", wherever it stands in the list.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i]->value) path += (path.empty() ? "M" : " L") + Fixed(x(i), 1) + " " + Fixed(y(*points[i]->value), 1);
    if (!path.empty())
        out.push_back("<path d=\"" + path + "\" fill=\"none\" stroke=\"#777777\" stroke-width=\"1\"/>");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const StandardRow& p = *points[i];
        // Built once and used by both circles of the station, so hovering over either shows the
        // begin and the end reading together. The deviation quoted is that of the begin reading.
        const std::string title = "<title>" + EscapeXml(p.procNumber) + ": " + EscapeXml(name) + " " +
                                  Opt(p.value, 4) + ", end " + Opt(p.endValue, 4) +
                                  (p.deviationPct ? ", " + Signed(*p.deviationPct, 1) + " %" : std::string()) +
                                  (p.state.empty() ? "" : " (" + p.state + ")") + "</title>";
        // The begin reading is a filled circle and the end reading a smaller hollow one; both take
        // the colour of the row's single state. Either may be absent without affecting the other.
        if (p.value)
            out.push_back("<circle class=\"reading " + (p.state.empty() ? std::string("unjudged") : p.state) +
                          "\" cx=\"" + Fixed(x(i), 1) + "\" cy=\"" + Fixed(y(*p.value), 1) + "\" r=\"4.5\" fill=\"" +
                          StateColour(p.state) + "\">" + title + "</circle>");
        if (p.endValue)
            out.push_back("<circle class=\"end-reading\" cx=\"" + Fixed(x(i), 1) + "\" cy=\"" + Fixed(y(*p.endValue), 1) +
                          "\" r=\"3.5\" fill=\"none\" stroke=\"" + StateColour(p.state) + "\" stroke-width=\"1.5\">" +
                          title + "</circle>");
    }
    out.push_back("</svg>");
}

// Cells are written as they come, since some hold links or character references; plain text has to
// be escaped by the caller. attributes goes straight after "<tr", so it must begin with a space.
void Row(std::vector<std::string>& out, const std::vector<std::string>& cells, const std::string& attributes = "") {
    std::string line = "<tr" + attributes + ">";
    for (const std::string& c : cells) line += "<td>" + c + "</td>";
    out.push_back(line + "</tr>");
}

// As in Row, the cells are markup and are not escaped here.
void Head(std::vector<std::string>& out, const std::vector<std::string>& cells) {
    std::string line = "<tr>";
    for (const std::string& c : cells) line += "<th>" + c + "</th>";
    out.push_back(line + "</tr>");
}

}  // namespace

std::string QualityPageFileName(const std::string& cruise) { return ArchiveFileStem(cruise) + "qc.htm"; }

// Takes findings from three sources in a fixed order: standards in the action state, session
// checks, then replicates that disagree. They are gathered into one list, sorted by station and
// grouped, so a station appears once with its items in that order.
std::vector<StationFinding> FindingsOf(const QualityRows& rows) {
    std::vector<StationFinding> findings;
    // Adds the item to the station's entry or opens a new one at the end. Stations therefore keep
    // the order in which they first arrive, which is why the list is sorted before this is called.
    const auto add = [&](const std::string& proc, std::string item) {
        auto found = std::find_if(findings.begin(), findings.end(), [&](const StationFinding& f) { return f.procNumber == proc; });
        if (found == findings.end()) found = findings.insert(findings.end(), {proc, {}});
        found->items.push_back(std::move(item));
    };
    std::vector<const StandardRow*> actions;
    for (const StandardRow& r : rows.standards)
        if (r.state == "action") actions.push_back(&r);
    std::vector<std::pair<std::string, std::string>> all;  // proc, item
    // Quotes the larger of the begin and end deviations, rounded to a whole per cent. A row that
    // reached the action state through its end reading thus shows the figure of that reading.
    for (const StandardRow* r : actions)
        all.push_back({r->procNumber, StandardName(r->standard) + " " + Signed(WorstDeviation(*r), 0) + " % (action)"});
    for (const SessionRow& s : rows.sessions) all.push_back({s.procNumber, s.check + " check"});
    for (const ReplicateRow& r : rows.replicates)
        if (r.verdict == "disagree") all.push_back({r.procNumber, "replicates at " + Trimmed(r.depthM, 1) + " m disagree"});
    // The sort must be stable: it compares stations alone, and the order of the items within a
    // station comes from the order they were gathered in. Numbers compare as text, so "014" comes
    // before "019", but "10" would come before "9".
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [proc, item] : all) add(proc, std::move(item));
    return findings;
}

// Gives plain text, not markup; the page escapes it when it puts it in. Stations are separated by
// commas and the items of one station by "and", so the two levels can be told apart in one
// sentence.
std::string QualitySummary(const std::vector<StationFinding>& findings) {
    if (findings.empty()) return "No station needs a look.";
    std::string text = std::to_string(findings.size()) + (findings.size() == 1 ? " station needs" : " stations need") + " a look: ";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        text += (i == 0 ? "" : ", ") + findings[i].procNumber + " ";
        for (std::size_t k = 0; k < findings[i].items.size(); ++k) text += (k == 0 ? "" : " and ") + findings[i].items[k];
    }
    return text;
}

// Builds the findings of the whole cruise and picks one station, so the notice uses the same
// wording as the page. The number must match exactly as text: "14" does not find "014".
std::string StationQualityNotice(const QualityRows& rows, const std::string& procNumber) {
    for (const StationFinding& f : FindingsOf(rows)) {
        if (f.procNumber != procNumber) continue;
        std::string text = "Quality of station " + procNumber + ": ";
        for (std::size_t k = 0; k < f.items.size(); ++k) text += (k == 0 ? "" : ", ") + f.items[k];
        return text;
    }
    return "";
}

// Returns the page as lines in document order. The findings are worked out once at the start
// because the summary, the findings table and the links further down must agree with each other.
std::vector<std::string> QualityPageHtml(const QualityRows& rows, const std::string& cruise) {
    const std::vector<StationFinding> findings = FindingsOf(rows);
    const std::string title = "Cruise " + EscapeXml(cruise) + ": quality of the analyses";
    std::vector<std::string> out = {
        "<!DOCTYPE html>",
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">",
        "<head>",
        "<meta charset=\"utf-8\"/>",
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>",
        "<title>" + title + "</title>",
        "<style>body{font-family:sans-serif;margin:16px;max-width:1000px;color:#222}"
        "h1{font-size:1.4em}h2{font-size:1.2em;margin-top:1.4em;border-bottom:1px solid #ccc}h3{font-size:1em}"
        ".summary{font-size:1.1em;font-weight:bold;padding:8px;border:2px solid #c0392b;background:#fdf2f0}"
        ".summary.clear{border-color:#1b7a33;background:#eff8f1}"
        "svg.chart{display:block;width:100%;max-width:960px;height:auto}"
        "table{border-collapse:collapse;font-size:0.9em;margin:6px 0}td,th{border:1px solid #bbb;padding:2px 6px;text-align:right}"
        "th{background:#eee;text-align:left}td.text,th.text{text-align:left}tr.disagree td,tr.action td{background:#fbe3df}"
        "tr.warning td{background:#fdf0dc}.nodata{font-style:italic;color:#555}"
        "@media print{body{max-width:none;margin:0}h2,h3{page-break-after:avoid}svg,table{page-break-inside:avoid}"
        "a{color:inherit;text-decoration:none}}</style>",
        "</head>",
        "<body>",
        "<h1>" + title + "</h1>",
        std::string("<p class=\"summary") + (findings.empty() ? " clear" : "") + "\" id=\"summary\">" +
            EscapeXml(QualitySummary(findings)) + "</p>",
    };
    out.push_back("<p>" + std::to_string(rows.stations) + " station(s) in the cruise database" +
                  (rows.labOrCalLeftOut > 0 ? "; " + std::to_string(rows.labOrCalLeftOut) +
                                                  " laboratory or calibration run(s) left out of every check"
                                            : std::string()) +
                  ".</p>");

    out.push_back("<h2 id=\"findings\">Findings by station</h2>");
    if (findings.empty()) out.push_back("<p class=\"nodata\">No station needs a look.</p>");
    else {
        out.push_back("<table><thead>");
        Head(out, {"Station", "<span>What needs a look</span>"});
        out.push_back("</thead><tbody>");
        for (const StationFinding& f : findings) {
            std::string items;
            for (std::size_t k = 0; k < f.items.size(); ++k) items += (k == 0 ? "" : "; ") + EscapeXml(f.items[k]);
            // The id on this row is the target of the links in the standards, replicates and
            // session tables.
            out.push_back("<tr id=\"" + Anchor(f.procNumber) + "\"><td class=\"text\">" + EscapeXml(f.procNumber) +
                          "</td><td class=\"text\">" + items + "</td></tr>");
        }
        out.push_back("</tbody></table>");
    }

    out.push_back("<h2 id=\"charts\">Standards and blank over the cruise</h2>");
    // Holds pointers into rows, which outlives the page being built. The map would give the
    // standards sorted by name, so order keeps the sequence in which they first appear.
    std::map<std::string, std::vector<const StandardRow*>> byStandard;
    std::vector<std::string> order;
    for (const StandardRow& r : rows.standards) {
        if (!byStandard.count(r.standard)) order.push_back(r.standard);
        byStandard[r.standard].push_back(&r);
    }
    // Puts blank, low and high first and leaves the copro standards in order of appearance, thanks
    // to the stable sort: "3-1", "high", "2-1", "blank" becomes "blank", "high", "3-1", "2-1".
    std::stable_sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) {
        const auto rank = [](const std::string& s) { return s == "blank" ? 0 : s == "low" ? 1 : s == "high" ? 2 : 3; };
        return rank(a) < rank(b);
    });
    if (order.empty())
        out.push_back("<p class=\"nodata\">No blank or standard has been saved yet: there is nothing to chart.</p>");
    for (const std::string& standard : order) {
        // A standard without a reference row is still charted; ChartOf takes the null pointer and
        // draws the readings without limits.
        const auto found = std::find_if(rows.references.begin(), rows.references.end(),
                                        [&](const ReferenceRow& r) { return r.standard == standard; });
        ChartOf(standard, byStandard[standard], found == rows.references.end() ? nullptr : &*found,
                rows.settings.bandPct, out);
        // The table lists warnings too, although they are not findings. A station with a warning
        // and nothing else therefore shows as plain text, because Link finds no row to point to.
        std::vector<const StandardRow*> flagged;
        for (const StandardRow* r : byStandard[standard])
            if (r->state == "warning" || r->state == "action") flagged.push_back(r);
        if (flagged.empty()) continue;
        out.push_back("<table><thead>");
        Head(out, {"Station", "Begin", "End", "Deviation %", "End deviation %", "State"});
        out.push_back("</thead><tbody>");
        for (const StandardRow* r : flagged)
            Row(out, {Link(r->procNumber, findings), Opt(r->value, 4), Opt(r->endValue, 4),
                      r->deviationPct ? Signed(*r->deviationPct, 1) : "&#8212;",
                      r->endDeviationPct ? Signed(*r->endDeviationPct, 1) : "&#8212;", r->state},
                " class=\"" + r->state + "\"");
        out.push_back("</tbody></table>");
    }

    out.push_back("<h2 id=\"replicates\">Replicates</h2>");
    if (rows.replicates.empty())
        out.push_back("<p class=\"nodata\">No station has more than one sample at a depth: there are no replicates to compare.</p>");
    else {
        std::vector<double> chla, phaeo;
        // Pools the groups whose limit text begins with "CV"; rfind at position 0 is a prefix
        // test. Groups judged by a difference are left out, as a CV says little near the detection
        // limit. The test hangs on the wording of limitApplied, so a change to that text changes
        // the pool.
        for (const ReplicateRow& r : rows.replicates)
            if (r.limitApplied.rfind("CV", 0) == 0) {
                // The two pigments are collected separately, so a group lacking one CV still
                // counts for the other.
                if (r.chlaCvPct) chla.push_back(*r.chlaCvPct);
                if (r.phaeoCvPct) phaeo.push_back(*r.phaeoCvPct);
            }
        const auto pooledChla = PooledCv(chla);
        const auto pooledPhaeo = PooledCv(phaeo);
        out.push_back("<p>Pooled CV of this cruise (groups above the detection-limit switch): chlorophyll a " +
                      (pooledChla ? Fixed(*pooledChla, 1) + " %" : std::string("none yet")) + ", phaeopigment " +
                      (pooledPhaeo ? Fixed(*pooledPhaeo, 1) + " %" : std::string("none yet")) + ". For comparison: " +
                      kPublishedCv + "</p>");
        out.push_back("<table><thead>");
        Head(out, {"Station", "Depth m", "n", "Chl a mean", "SD", "CV %", "RPD %", "Phaeo mean", "SD", "CV %", "RPD %",
                   "<span>Limit</span>", "Verdict"});
        out.push_back("</thead><tbody>");
        for (const ReplicateRow& r : rows.replicates) {
            const std::string verdict = EscapeXml(r.verdict) + (r.note.empty() ? "" : " (" + EscapeXml(r.note) + ")");
            // The thirteen cells must keep the order of the headings above, since nothing else
            // ties a value to its column.
            Row(out, {Link(r.procNumber, findings), Trimmed(r.depthM, 1), std::to_string(r.n), Opt(r.chlaMean, 3), Opt(r.chlaSd, 3),
                      Opt(r.chlaCvPct, 1), Opt(r.chlaRpdPct, 1), Opt(r.phaeoMean, 3), Opt(r.phaeoSd, 3),
                      Opt(r.phaeoCvPct, 1), Opt(r.phaeoRpdPct, 1), EscapeXml(r.limitApplied), verdict},
                r.verdict == "disagree" ? " class=\"disagree\"" : "");
        }
        out.push_back("</tbody></table>");
    }

    out.push_back("<h2 id=\"sessions\">Session checks</h2>");
    // acidShare is a fraction and is shown as a percentage: 0.5 reads "50 %". The last sentence
    // tells a range check that was not made from one that found nothing, which the empty table
    // alone could not.
    out.push_back("<p>Acid: at least " + Trimmed(rows.settings.acidShare * 100, 1) + " % of at least " +
                  std::to_string(rows.settings.acidMinSamples) + " samples with Rb/Ra below " +
                  Fixed(rows.settings.acidRatioBelow, 2) + ". Blank change: end blank against begin blank beyond " +
                  Fixed(rows.settings.blankChangeLimit, 4) + ". Above range: " +
                  (rows.aboveRangeChecked ? std::string("samples above the top standard of the calibration.")
                                          : std::string("not checked, no calibration or setting gives the top standard.")) +
                  "</p>");
    if (rows.sessions.empty())
        out.push_back("<p class=\"nodata\">No station failed a session check.</p>");
    else {
        out.push_back("<table><thead>");
        Head(out, {"Station", "Check", "<span>Detail</span>"});
        out.push_back("</thead><tbody>");
        // Each session row is a failed check and is itself a finding, so all of them take the
        // action colour and their stations link to the findings.
        for (const SessionRow& s : rows.sessions)
            out.push_back("<tr class=\"action\"><td>" + Link(s.procNumber, findings) + "</td><td class=\"text\">" + EscapeXml(s.check) +
                          "</td><td class=\"text\">" + EscapeXml(s.detail) + "</td></tr>");
        out.push_back("</tbody></table>");
    }
    out.push_back("<h2 id=\"settings\">Settings</h2>");
    // Prints the settings the rows carry, so a printed page shows by which limits it was judged.
    // The sentence describes rules applied elsewhere and has to be changed along with them.
    out.push_back("<p>From the cruise database's quality_settings table: reference from the calibration, else the mean of the first " +
                  std::to_string(rows.settings.referenceStations) + " stations; replicates judged by CV &#8804; " +
                  Trimmed(rows.settings.cvLimitPct, 2) + " % above " + Trimmed(rows.settings.lodMultiple, 2) +
                  " &#215; the detection limit " + Trimmed(rows.settings.detectionLimitUgL, 4) +
                  " &#181;g/L, else by a difference &#8804; " + Trimmed(rows.settings.differenceLimitUgL, 4) +
                  " &#181;g/L.</p>");
    out.push_back("</body>");
    out.push_back("</html>");
    return out;
}

}  // namespace tavo
