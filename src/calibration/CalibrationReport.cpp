/*
 * Turns a finished calibration into words and pictures: an HTML page with an SVG plot, a
 * fixed-width text report, a short summary, a one-line verdict and the report's file name. Both
 * reports draw on the same helpers for the primary standard, the state of a point and the
 * detection limit, so they agree in wording. The text report contains the whole summary, and the
 * summary ends with the verdict. The functions only read the result and return lines; nothing is
 * fitted or written to disk here.
 */
#include "calibration/CalibrationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/Text.h"
#include "output/HtmlText.h"

namespace tavo {
namespace {

// Sizes in SVG units. The margin is taken on both sides, which leaves 640 - 2 * 56 = 528 for the
// width of the plots.
constexpr int kPlotWidth = 640;
constexpr int kFitHeight = 300;
constexpr int kResidualHeight = 140;
constexpr int kMargin = 56;

std::string N(double value, int digits = 5) {
    return SignificantText(value, digits);
}

// Fixed decimals, for percentages, correlations and coordinates, where N gives significant digits.
// The buffer holds 47 characters, and snprintf cuts longer text off.
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string OrDash(const std::optional<double>& value, int digits = 5) {
    return value ? N(*value, digits) : "-";
}

// The tests go from the wider exclusion to the narrower: a point outside F shows that reason
// alone, even when a reason for tau is also set. Its text appears in the point tables and in the
// plot's tooltips.
std::string PointState(const CalibrationPoint& p) {
    if (!p.usedForF) return "excluded: " + p.excluded;
    if (!p.usedForTau) return "not in tau: " + p.excludedTau;
    return "used";
}

// The limit in extract decides for all three values: when it is set, the limit in water and the
// blank SD must be set too, because they are read without a test.
std::string DetectionLimit(const CalibrationResult& c) {
    if (!c.detectionLimitExtract)
        return "not established (" + std::to_string(c.blankReadings.size()) + " blank readings, " +
               std::to_string(kDetectionLimitBlanks) + " needed)";
    return N(*c.detectionLimitExtract, 3) + " ug/L in extract, " + N(*c.detectionLimitWater, 3) +
           " ug/L in water (3 SD of " + std::to_string(c.blankReadings.size()) + " blanks, SD " +
           N(*c.blankSd, 3) + ")";
}

// A nice upper end for an axis from 0.
double AxisTop(double value) {
    // With nothing above 0 to show, the axis still ends at 1, so the scales in Svg never divide by
    // zero.
    if (value <= 0) return 1;
    // The power of ten at or below the value, then the first round multiple that reaches it. For
    // 37 the step is 10; 10, 20 and 25 are too small, so the axis ends at 50.
    const double step = std::pow(10.0, std::floor(std::log10(value)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * step >= value) return m * step;
    // Reached only if rounding in the logarithm leaves the value just above the last multiple.
    return 10 * step;
}

// Draws two panels, one above the other, that share the concentration axis: the readings with the
// fitted line, and the residuals below. All elements are appended to one string, so what comes
// later is painted over what came before, and the points lie on top of the line.
std::string Svg(const CalibrationResult& c) {
    // The residual maximum starts at 1, so a very good fit is shown on an axis of at least 1 %
    // either way and its scatter is not blown up.
    double maxC = 0, maxD = 0, maxResidual = 1;
    for (const CalibrationPoint& p : c.points) {
        maxC = std::max(maxC, p.concentration);
        maxD = std::max(maxD, p.db);
        // Points outside the fit are not drawn in the lower panel, so they must not stretch its
        // axis.
        if (p.usedForF) maxResidual = std::max(maxResidual, std::fabs(p.residualPercent));
    }
    const double topC = AxisTop(maxC), topD = AxisTop(maxD), topR = AxisTop(maxResidual);
    const int w = kPlotWidth - 2 * kMargin;
    // SVG's y grows downwards, so a bottom is the larger number: the upper panel runs from 20 to
    // 320 and the lower from 370 to 510.
    const int fitTop = 20, fitBottom = fitTop + kFitHeight;
    const int resTop = fitBottom + 50, resBottom = resTop + kResidualHeight;
    // From data to picture. With topC 50, a concentration of 25 lands at 56 + 0.5 * 528 = 320. In
    // y a reading of 0 lies at 320 and one of topD at 20. In yr a residual of 0 lies at the
    // middle, 440, and plus topR at 370.
    const auto x = [&](double concentration) { return kMargin + concentration / topC * w; };
    const auto y = [&](double reading) { return fitBottom - reading / topD * kFitHeight; };
    const auto yr = [&](double percent) { return (resTop + resBottom) / 2.0 - percent / topR * kResidualHeight / 2; };
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kPlotWidth) +
                    "\" height=\"" + std::to_string(resBottom + 40) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    const auto line = [&](double x1, double y1, double x2, double y2, const char* style) {
        s += "<line x1=\"" + Fixed(x1, 1) + "\" y1=\"" + Fixed(y1, 1) + "\" x2=\"" + Fixed(x2, 1) + "\" y2=\"" +
             Fixed(y2, 1) + "\" " + style + "/>\n";
    };
    const auto text = [&](double tx, double ty, const std::string& words, const char* anchor = "middle") {
        s += "<text x=\"" + Fixed(tx, 1) + "\" y=\"" + Fixed(ty, 1) + "\" text-anchor=\"" + anchor + "\">" +
             EscapeHtml(words) + "</text>\n";
    };
    // Axes and ticks of both panels.
    for (int i = 0; i <= 4; ++i) {
        // Five ticks at the quarters of each axis; for an end of 50 they are 0, 12.5, 25, 37.5 and
        // 50. The concentration ticks are repeated under the lower panel.
        const double cx = x(topC * i / 4);
        line(cx, fitBottom, cx, fitBottom + 4, "stroke=\"black\"");
        text(cx, fitBottom + 16, N(topC * i / 4, 3));
        line(cx, resBottom, cx, resBottom + 4, "stroke=\"black\"");
        text(cx, resBottom + 16, N(topC * i / 4, 3));
        const double dy = y(topD * i / 4);
        line(kMargin - 4, dy, kMargin, dy, "stroke=\"black\"");
        text(kMargin - 6, dy + 4, N(topD * i / 4, 3), "end");
    }
    line(kMargin, fitTop, kMargin, fitBottom, "stroke=\"black\"");
    line(kMargin, fitBottom, kMargin + w, fitBottom, "stroke=\"black\"");
    line(kMargin, resTop, kMargin, resBottom, "stroke=\"black\"");
    line(kMargin, resBottom, kMargin + w, resBottom, "stroke=\"black\"");
    line(kMargin, yr(0), kMargin + w, yr(0), "stroke=\"gray\" stroke-dasharray=\"4 3\"");
    // The residual axis is symmetric, so it is labelled only at its two ends; the dashed line
    // marks zero.
    for (const double percent : {topR, -topR}) text(kMargin - 6, yr(percent) + 4, N(percent, 2) + " %", "end");
    text(kMargin + w / 2.0, fitTop - 6, "blank-subtracted Rb against concentration (ug/L)");
    text(kMargin + w / 2.0, resTop - 8, "residual of the fit, % of the concentration");
    // The fitted line: d = (C - a) / F.
    if (c.f > 0) {
        // Only the regression with intercept has an a; for the other two estimators the line
        // passes through the origin.
        const double a = c.estimator == Estimator::Intercept ? c.intercept.intercept : 0;
        // The line starts where d is 0 or, for a negative a, at C = 0, so it never dips below the
        // axis. With a = 2 and F = 4 it runs from d = 0 at C = 2 to d = 12 at C = 50.
        const double from = std::max(0.0, a), to = topC;
        // The far end is held at the top of the panel when the line would climb past the reading
        // axis.
        s += "<line class=\"fit\" x1=\"" + Fixed(x(from), 1) + "\" y1=\"" + Fixed(y((from - a) / c.f), 1) +
             "\" x2=\"" + Fixed(x(to), 1) + "\" y2=\"" + Fixed(std::max<double>(fitTop, y((to - a) / c.f)), 1) +
             "\" stroke=\"#1f5fbf\" stroke-width=\"2\"/>\n";
    }
    for (const CalibrationPoint& p : c.points) {
        // A skipped reading has no place on the plot; the point still gets its row in the table.
        if (!p.rb) continue;
        // Filled circles are in the fit, hollow ones are not; the title element gives the reason
        // when the pointer rests on the circle.
        const std::string fill = p.usedForF ? "#c0392b" : "white";
        s += "<circle class=\"point\" cx=\"" + Fixed(x(p.concentration), 1) + "\" cy=\"" +
             Fixed(std::max<double>(fitTop, y(p.db)), 1) + "\" r=\"5\" fill=\"" + fill +
             "\" stroke=\"#c0392b\"><title>row " + std::to_string(p.row) + ": " + EscapeHtml(PointState(p)) +
             "</title></circle>\n";
        if (p.usedForF)
            s += "<circle class=\"residual\" cx=\"" + Fixed(x(p.concentration), 1) + "\" cy=\"" +
                 Fixed(yr(p.residualPercent), 1) + "\" r=\"4\" fill=\"#c0392b\"/>\n";
    }
    s += "</svg>";
    return s;
}

// Escapes each cell, so callers pass plain text. Markup handed in would be shown as text, not
// obeyed.
std::string Row(const std::vector<std::string>& cells, const char* tag = "td") {
    std::string row = "<tr>";
    for (const std::string& cell : cells)
        row += std::string("<") + tag + ">" + EscapeHtml(cell) + "</" + tag + ">";
    return row + "</tr>";
}

// Begin and end are parted by a slash; without an end reading only the begin value is given, or a
// dash.
std::string RunStandardText(const RunStandard& s) {
    return s.name + ": " + OrDash(s.begin) + (s.end ? " / " + N(*s.end) : "");
}

// Label and value pairs in plain text, which each report lays out in its own way. A664 and A750
// must be present in the sheet, as they are read without a test.
std::vector<std::pair<std::string, std::string>> PrimaryFacts(const CalibrationSheet& sheet,
                                                              const CalibrationResult& c) {
    std::vector<std::pair<std::string, std::string>> facts = {
        {"A664, A750", SheetNumber(*sheet.a664) + ", " + SheetNumber(*sheet.a750)},
        {"Cell, coefficient", SheetNumber(sheet.pathCm) + " cm, " + SheetNumber(sheet.coefficient) + " L/g/cm"},
        {"Bandwidth", sheet.bandwidthNm ? SheetNumber(*sheet.bandwidthNm) + " nm" : "not given"},
        {"Primary standard", N(c.primaryMgL) + " mg/L"},
    };
    // The trichromatic value and its difference belong together: the first being set implies the
    // second.
    if (c.trichromaticMgL)
        facts.push_back({"Trichromatic check", N(*c.trichromaticMgL) + " mg/L (" +
                                                   N(*c.trichromaticDifferencePercent, 3) + " %)"});
    facts.push_back({"Blank", N(c.blank) + " (begin blank of the run)"});
    return facts;
}

}  // namespace

std::string CalibrationVerdict(const CalibrationResult& c) {
    if (c.acceptable) return "acceptable";
    std::string words = "not acceptable: ";
    // The separator goes before every reason but the first, so two refusals read "not acceptable:
    // one; two".
    for (std::size_t i = 0; i < c.refusals.size(); ++i) words += (i ? "; " : "") + c.refusals[i];
    return words;
}

// The folder is joined as it stands, so it must end with its separator. Run 990 gives
// chl990cal.htm for the page and chl990cal.prn for the text.
std::string CalibrationReportPath(const std::string& dataPath, const std::string& procNumber, bool html) {
    return dataPath + "chl" + procNumber + (html ? "cal.htm" : "cal.prn");
}

std::vector<std::string> CalibrationSummary(const CalibrationRun& run, const CalibrationResult& c) {
    std::vector<std::string> lines;
    lines.push_back("Calibration of CAL run " + run.procNumber + " (" + run.lineStation + ", " + run.fluorometer + ")");
    // F is shown twice on purpose: per litre, as the fit gives it, and per mL, exactly as the
    // configuration's text has it.
    lines.push_back("  F = " + N(c.f) + " ug/L per unit (" + EstimatorTitle(c.estimator) + "), tavo.cfg F = " +
                    c.configF + " (ug/mL per unit)");
    lines.push_back("  tau = " + N(c.tau) + (c.tauCvPercent ? " (CV " + N(*c.tauCvPercent, 3) + " %)" : "") +
                    " from " + std::to_string(c.pointsForTau) + " points");
    lines.push_back("  r = " + Fixed(c.r, 6) + "; estimators: mean " + N(c.mean.f) + ", origin " + N(c.origin.f) +
                    ", intercept " + N(c.intercept.f) + " (a = " + N(c.intercept.intercept, 3) + " ug/L)");
    // One pass sorts the rows into two lists. A point used for F but not for tau stays among the
    // used ones with its reason, as in "2, 3 (not in tau: why), 4".
    std::string used, excluded;
    for (const CalibrationPoint& p : c.points) {
        if (p.usedForF)
            used += (used.empty() ? "" : ", ") + std::to_string(p.row) +
                    (p.usedForTau ? "" : " (not in tau: " + p.excludedTau + ")");
        else
            excluded += (excluded.empty() ? "" : ", ") + std::to_string(p.row) + " (" + p.excluded + ")";
    }
    lines.push_back("  points used: " + (used.empty() ? std::string("none") : used));
    lines.push_back("  excluded: " + (excluded.empty() ? std::string("none") : excluded));
    lines.push_back("  detection limit: " + DetectionLimit(c));
    // The detection limit already has its own line above, so notes that begin with those words
    // would only repeat it. The HTML page lists all notes.
    for (const std::string& note : c.notes)
        if (!StartsWith(note, "detection limit")) lines.push_back("  note: " + note);
    lines.push_back("  verdict: " + CalibrationVerdict(c));
    return lines;
}

// Builds the page from top to bottom, with the verdict and F ahead of the plot and tables. Names,
// dates and reasons go through EscapeHtml, while numbers made here are inserted directly.
std::vector<std::string> CalibrationReportHtml(const CalibrationReportHead& head, const CalibrationSheet& sheet,
                                               const CalibrationRun& run, const CalibrationResult& c) {
    // An element is not always a single line of the page: the picture goes in as one string with
    // its own line breaks.
    std::vector<std::string> h = {
        "<!DOCTYPE html>",
        "<html><head><meta charset=\"windows-1252\"><title>Calibration of CAL run " + EscapeHtml(run.procNumber) +
            "</title>",
        "<style>body{font-family:sans-serif;margin:1.5em}table{border-collapse:collapse;margin:.5em 0 1em}"
        "td,th{border:1px solid #999;padding:2px 8px;text-align:right}th{background:#eee}"
        ".verdict{font-weight:bold}.refused{color:#a00}.ok{color:#060}</style></head><body>",
        "<h1>Calibration of CAL run " + EscapeHtml(run.procNumber) + "</h1>",
        "<p>Cruise " + EscapeHtml(head.cruise) + ", station " + EscapeHtml(run.lineStation) + ", fluorometer " +
            EscapeHtml(run.fluorometer) + ", calibrated " + EscapeHtml(sheet.date.empty() ? "(no date)" : sheet.date) +
            (run.runDate.empty() ? "" : ", run read until " + EscapeHtml(run.runDate)) + ". Sheet " +
            EscapeHtml(head.sheetFile) + ".</p>",
        std::string("<p class=\"verdict ") + (c.acceptable ? "ok" : "refused") + "\">" +
            EscapeHtml(CalibrationVerdict(c)) + (head.verdict.empty() ? "" : " &mdash; " + EscapeHtml(head.verdict)) +
            "</p>",
        "<p>F = " + N(c.f) + " &micro;g/L per unit by the " + EscapeHtml(EstimatorTitle(c.estimator)) +
            "; in tavo.cfg (&micro;g per mL of extract per unit) F = " + EscapeHtml(c.configF) + ", tau = " +
            EscapeHtml(c.configTau) + ".</p>",
        Svg(c),
        "<h2>Points</h2><table>",
        Row({"Row", "C (ug/L)", "Rb", "Ra", "Rb - blank", "C / d", "tau", "Residual %", "Back (ug/L)", "Back %",
             "Point"},
            "th"),
    };
    // The cells follow the order of the heading row above. A dash marks a value that does not
    // exist, such as the residual of a point outside the fit, so it cannot be taken for a zero.
    for (const CalibrationPoint& p : c.points)
        h.push_back(Row({std::to_string(p.row), N(p.concentration), OrDash(p.rb), OrDash(p.ra), N(p.db),
                         p.factor > 0 ? N(p.factor) : "-", OrDash(p.tau),
                         p.usedForF ? Fixed(p.residualPercent, 2) : "-", OrDash(p.roundTrip),
                         p.roundTripPercent ? Fixed(*p.roundTripPercent, 2) : "-", PointState(p)}));
    h.push_back("</table>");
    h.push_back("<h2>Estimators</h2><table>");
    // Written out by hand because the entities are markup, and Row would escape them.
    h.push_back("<tr><th>Estimator</th><th>F (&micro;g/L per unit)</th><th>Intercept (&micro;g/L)</th><th>R&sup2;</th></tr>");
    // Pairs each estimator with its fit, so all three can be compared and the one in force is
    // marked. The intercept column is filled only for the regression that has one.
    for (const auto& [estimator, fit] : {std::pair{Estimator::Origin, c.origin}, std::pair{Estimator::Mean, c.mean},
                                         std::pair{Estimator::Intercept, c.intercept}})
        h.push_back(Row({EstimatorTitle(estimator) + (estimator == c.estimator ? " (used)" : ""), N(fit.f),
                         estimator == Estimator::Intercept ? N(fit.intercept, 3) : "-", Fixed(fit.r2, 6)}));
    h.push_back("</table>");
    h.push_back("<p>r = " + Fixed(c.r, 6) + " over " + std::to_string(c.pointsForF) + " points; tau = " + N(c.tau) +
                (c.tauCvPercent ? " (CV " + N(*c.tauCvPercent, 3) + " %)" : "") + " over " +
                std::to_string(c.pointsForTau) + " points; detection limit " + EscapeHtml(DetectionLimit(c)) +
                ".</p>");
    h.push_back("<h2>Primary standard</h2><table>");
    for (const auto& [what, value] : PrimaryFacts(sheet, c)) h.push_back(Row({what, value}));
    h.push_back("</table>");
    h.push_back("<h2>Standards read in the run</h2>");
    if (run.standards.empty()) {
        h.push_back("<p>None were read in this run.</p>");
    } else {
        h.push_back("<table>" + Row({"Standard", "Begin", "End"}, "th"));
        for (const RunStandard& s : run.standards)
            h.push_back(Row({s.name, OrDash(s.begin), OrDash(s.end)}));
        h.push_back("</table><p>They are the references for the drift of the standards over the cruise.</p>");
    }
    if (!c.notes.empty()) {
        h.push_back("<h2>Notes</h2><ul>");
        for (const std::string& note : c.notes) h.push_back("<li>" + EscapeHtml(note) + "</li>");
        h.push_back("</ul>");
    }
    h.push_back("</body></html>");
    return h;
}

// Plain text for a fixed-width font, so nothing is escaped. Facts and summary come from the shared
// functions and are only indented here.
std::vector<std::string> CalibrationReportText(const CalibrationReportHead& head, const CalibrationSheet& sheet,
                                               const CalibrationRun& run, const CalibrationResult& c) {
    std::vector<std::string> t = {"", "     C a l i b r a t i o n   o f   C A L   r u n   " + run.procNumber, ""};
    t.push_back("    Cruise: " + head.cruise + "   Station: " + run.lineStation + "   Fluorometer: " + run.fluorometer);
    t.push_back("    Date: " + sheet.date + "   Sheet: " + head.sheetFile);
    for (const auto& [what, value] : PrimaryFacts(sheet, c)) t.push_back("    " + what + ": " + value);
    t.push_back("");
    // The heading is spaced by hand to the widths given to AppendField below: 8, 8, 9, 9 and four
    // times 8. Change both together.
    t.push_back("     ROW  C ug/L       Rb       Ra   C / d     tau  Resid%   Back%  Point");
    for (const CalibrationPoint& p : c.points) {
        std::string line;
        AppendField(line, std::to_string(p.row), 8);
        AppendField(line, N(p.concentration), 8);
        AppendField(line, OrDash(p.rb), 9);
        AppendField(line, OrDash(p.ra), 9);
        AppendField(line, p.factor > 0 ? N(p.factor) : "-", 8);
        AppendField(line, OrDash(p.tau), 8);
        AppendField(line, p.usedForF ? Fixed(p.residualPercent, 2) : "-", 8);
        AppendField(line, p.roundTripPercent ? Fixed(*p.roundTripPercent, 2) : "-", 8);
        // The state comes last, outside the columns, because a reason may be of any length.
        t.push_back(line + "  " + PointState(p));
    }
    t.push_back("");
    for (const std::string& line : CalibrationSummary(run, c)) t.push_back("  " + line);
    for (const RunStandard& s : run.standards) t.push_back("    Read in the run: " + RunStandardText(s));
    if (!head.verdict.empty()) t.push_back("    " + head.verdict);
    return t;
}

}  // namespace tavo
