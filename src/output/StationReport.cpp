#include "output/StationReport.h"

#include "common/Text.h"
#include "model/AquireScreen.h"
#include "output/HtmlText.h"
#include "output/ResultLog.h"

namespace tavo {
namespace {

constexpr int kLeftWidth = 34;
constexpr int kRightWidth = 30;

// The report row's fields: table column and width, in the order of the row.
constexpr std::array<std::pair<int, int>, 11> kRowFields = {{
    {kColVial, 8},
    {kColSample, 6},
    {kColDepth, 6},
    {kColFilV, 6},
    {kColExV, 5},
    {kColRb, 8},
    {kColRa, 8},
    {kColChla, 8},
    {kColPhaeo, 8},
    {kColAcidR, 7},
    {kColQc, 5},
}};

constexpr std::string_view kZeroDateTime = "12:00:00 AM";

std::string TwoPart(const std::string& left, const std::string& right) {
    return PadText(left, kLeftWidth, "R", "S") + PadText(right, kRightWidth, "L", "S");
}

}  // namespace

ReportHeaderFields ReportHeaderOf(Program& program) {
    ReportHeaderFields f;
    f.cruiseCode = Trim(program.shared.CruiseCode);
    f.shipName = Trim(program.shared.ShipName);
    f.procNumber = program.station.ProcNumber;
    f.lineSta = StaInfo(program, 1).text;
    f.fluorometer = StaInfo(program, 2).text;
    f.f = StaInfo(program, 3).text;
    f.tau = StaInfo(program, 4).text;
    f.initials = InitialsBox(program).text;
    f.beginBlank = BlankBox(program, 0).text;
    f.endBlank = BlankBox(program, 1).text;
    f.lowCoproId = Trim(program.shared.LowCoproId);
    f.lowCopro = BlankBox(program, 6).text;
    f.lowCoproEnd = BlankBox(program, 7).text;
    f.highCoproId = Trim(program.shared.HighCoproId);
    f.highCopro = BlankBox(program, 8).text;
    f.highCoproEnd = BlankBox(program, 9).text;
    const auto& stamp = program.station.FiltrationStamp;
    f.filtered = stamp ? GeneralDate(*stamp) : std::string(kZeroDateTime);
    f.read = GeneralDate(program.host.Now());
    return f;
}

std::vector<std::string> ReportHeaderLines(const ReportHeaderFields& f, ReportTarget target) {
    const bool html = target == ReportTarget::Html;
    const auto text = [html](const std::string& line) { return html ? EscapeHtml(line) : line; };
    std::vector<std::string> lines;
    if (html) {
        lines = {"<html>", "<body>", "<pre>", "<B>" + std::string(kReportBanner) + " "};
    } else {
        lines = {"", "", std::string(kReportBanner)};
    }
    lines.push_back("");
    lines.push_back(text(TwoPart("    Expedition: Pelamar " + f.cruiseCode, "Cast " + f.procNumber)));
    lines.push_back(text(TwoPart("    Ship: " + f.shipName, "    Station: " + f.lineSta)) +
                    (html ? "</B>" : ""));
    lines.push_back(text(TwoPart("    Filtered: " + f.filtered, "Fluorometer: " + f.fluorometer)));
    lines.push_back(text(TwoPart("    Read: " + f.read, "F=" + f.f + ", tau=" + f.tau)));
    lines.push_back(
        text(TwoPart("    Read by: " + f.initials, "begin/end: " + f.beginBlank + "/" + f.endBlank)));
    lines.push_back(text(TwoPart("", "Copro " + f.lowCoproId + ": " + f.lowCopro + "/" + f.lowCoproEnd)));
    lines.push_back(text(TwoPart("", "Copro " + f.highCoproId + ": " + f.highCopro + "/" + f.highCoproEnd)));
    lines.push_back("");
    lines.push_back(std::string(kResultLogHeader));
    lines.push_back(std::string(kResultLogRule));
    return lines;
}

std::string FormatReportRow(const RowTexts& row) {
    std::string line;
    for (const auto& [column, width] : kRowFields)
        AppendField(line, row[static_cast<std::size_t>(column)], width);
    return line;
}

void WriteReportHeader(Program& program, ReportTarget target, StationReport& report) {
    std::vector<std::string> lines = ReportHeaderLines(ReportHeaderOf(program), target);
    switch (target) {
        case ReportTarget::Printer:
            program.host.PrinterFile(program.files.NativePath(PrintFilePath(program.station.ReportPath)));
            program.host.PrinterFont(std::string(kReportFont), kReportFontSize);
            for (const std::string& line : lines) program.host.PrintLine(line);
            break;
        case ReportTarget::TextFile:
            report.textLines.insert(report.textLines.end(), lines.begin(), lines.end());
            break;
        case ReportTarget::Html:
            report.htmlLines.insert(report.htmlLines.end(), lines.begin(), lines.end());
            break;
    }
}

void WriteReportRow(Program& program, ReportTarget target, StationReport& report, const RowTexts& row) {
    std::string line = FormatReportRow(row);
    switch (target) {
        case ReportTarget::Printer:
            program.host.PrintLine(line);
            break;
        case ReportTarget::TextFile:
            report.textLines.push_back(std::move(line));
            break;
        case ReportTarget::Html:
            report.htmlLines.push_back(EscapeHtml(line));
            if (auto sample = ProfileSampleOf(row)) report.profile.push_back(std::move(*sample));
            break;
    }
}

void EndHtmlReport(StationReport& report) {
    report.htmlLines.push_back("</pre>");
    const std::vector<std::string> svg = StationProfileSvg(report.profile);
    report.htmlLines.insert(report.htmlLines.end(), svg.begin(), svg.end());
    report.htmlLines.push_back("</body>");
    report.htmlLines.push_back("</html>");
}

std::string HtmlReportPath(std::string_view stationPath) {
    const std::size_t name = stationPath.find_last_of("\\/");
    const std::size_t dot = stationPath.find('.', name == std::string_view::npos ? 0 : name + 1);
    return std::string(stationPath.substr(0, dot)) + ".htm";
}

std::string PrintFilePath(std::string_view reportPath) {
    std::string path(reportPath);
    const std::size_t name = path.find_last_of("\\/");
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (name == std::string::npos || dot > name)) path.erase(dot);
    return path + ".pdf";
}

}  // namespace tavo
