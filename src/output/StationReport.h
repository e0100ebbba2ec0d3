#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"
#include "output/RowTexts.h"
#include "output/StationProfile.h"

namespace tavo {

inline constexpr std::string_view kReportBanner =
    "     P e l a m a r   F l u o r o m e t e r   D a t a   L o g";
inline constexpr std::string_view kReportFont = "COURIER NEW";
inline constexpr int kReportFontSize = 12;

enum class ReportTarget { Printer, TextFile, Html };

// What the report header shows, each text as it is written.
struct ReportHeaderFields {
    std::string cruiseCode;
    std::string procNumber;
    std::string shipName;
    std::string lineSta;
    std::string filtered;  // FiltrationStamp as a general date
    std::string fluorometer;
    std::string read;  // the date and time the header is written
    std::string f;
    std::string tau;
    std::string initials;
    std::string beginBlank;
    std::string endBlank;
    std::string lowCoproId;
    std::string lowCopro;
    std::string lowCoproEnd;
    std::string highCoproId;
    std::string highCopro;
    std::string highCoproEnd;
};

// The fields from the configuration, the station and the acquisition screen, read now.
ReportHeaderFields ReportHeaderOf(Program& program);

// The header lines for a target. The HTML report's lines carry its markup and its texts escaped.
std::vector<std::string> ReportHeaderLines(const ReportHeaderFields& fields, ReportTarget target);

// The 75-character report row of one table row (longer when a text overflows its width).
std::string FormatReportRow(const RowTexts& row);

// One save's report on its three targets. Printed lines go straight to the printer; the lines of
// the report text file and of the HTML report gather here until the save writes them out.
struct StationReport {
    std::vector<std::string> textLines;  // appended to ReportPath
    std::vector<std::string> htmlLines;  // the whole HTML report
    std::vector<ProfileSample> profile;  // the HTML report's samples, for its plot
};

// Writes the header to the target. The printer gets the report font first and, for when no printer
// is installed, the PDF file beside the report text file (PrintFilePath).
void WriteReportHeader(Program& program, ReportTarget target, StationReport& report);
// Writes FormatReportRow of the row to the target (escaped in the HTML report, which also keeps the
// row for its profile plot).
void WriteReportRow(Program& program, ReportTarget target, StationReport& report, const RowTexts& row);
// Ends the HTML report: "</pre>", the profile plot when the rows gave one, "</body>", "</html>".
void EndHtmlReport(StationReport& report);

// The HTML report of a station file: its path cut before the first "." of the file name, + ".htm".
std::string HtmlReportPath(std::string_view stationPath);
// The PDF file the printed report goes to without a printer: the report text file's path with ".pdf".
std::string PrintFilePath(std::string_view reportPath);

}  // namespace tavo
