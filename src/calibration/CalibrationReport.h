#pragma once

#include <string>
#include <vector>

#include "calibration/CalibrationMath.h"

namespace tavo {

// What the report is about besides the result.
struct CalibrationReportHead {
    std::string cruise;
    std::string sheetFile;  // as the analyst finds it
    std::string verdict;    // "accepted into tavo.cfg", "not accepted", ...
};

// The calibration page: the fit as an SVG picture (reading against concentration, the fitted
// line, the residuals), the table of points, the estimators, the verdict and the standards read
// in the run. Self-contained HTML, no scripts.
std::vector<std::string> CalibrationReportHtml(const CalibrationReportHead& head, const CalibrationSheet& sheet,
                                               const CalibrationRun& run, const CalibrationResult& result);

// The same for the printer and the text file: fixed-width lines.
std::vector<std::string> CalibrationReportText(const CalibrationReportHead& head, const CalibrationSheet& sheet,
                                               const CalibrationRun& run, const CalibrationResult& result);

// The short account on a terminal: F, tau, r, the points used and excluded, the detection limit
// and the verdict.
std::vector<std::string> CalibrationSummary(const CalibrationRun& run, const CalibrationResult& result);

// The verdict's words: "acceptable" or "not acceptable: reason; reason".
std::string CalibrationVerdict(const CalibrationResult& result);

// The report files beside the CAL run's station file: chlNNNcal.htm and chlNNNcal.prn.
std::string CalibrationReportPath(const std::string& dataPath, const std::string& procNumber, bool html);

}  // namespace tavo
