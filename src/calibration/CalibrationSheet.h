#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// L g^-1 cm^-1 of chlorophyll a in 90 % acetone at 664 nm.
inline constexpr double kAcetoneCoefficient = 87.67;

// One line of the sheet for a row of the CAL run: a standard of known concentration (ug/L, or the
// primary standard diluted), or a blank read as a sample. An excluded point stays listed.
struct SheetStandard {
    int row = 0;  // the run's table row
    std::optional<double> concentration;  // ug/L
    std::optional<double> dilution;       // the primary's concentration divided by it
    bool blank = false;
    std::string excluded;    // why the point is left out of F and tau
    std::string excludedTau; // why it is left out of tau only
    int line = 0;            // the sheet's line, for messages
};

// What the analyst knows and the fluorometer cannot: the primary standard's absorbances and the
// spectrophotometer, and the concentration of every row of the run.
struct CalibrationSheet {
    std::optional<double> a664;
    std::optional<double> a750;
    std::optional<double> a647;  // with a630: the trichromatic check
    std::optional<double> a630;
    double pathCm = 1;
    double coefficient = kAcetoneCoefficient;
    std::optional<double> bandwidthNm;
    std::string date;  // yyyy-mm-dd
    std::vector<SheetStandard> standards;
};

struct SheetParse {
    std::optional<CalibrationSheet> sheet;
    std::string error;  // why the sheet cannot be used, naming its line
};

// "# comment", "key = value" for the primary standard, then "row, concentration",
// "row, dilution = D" or "row, blank", each optionally followed by ", exclude = why" or
// ", exclude tau = why". Numbers take "." as the decimal point; a decimal comma is refused.
SheetParse ParseCalibrationSheet(const std::vector<std::string>& lines);

// The sheet as a file the parser reads back to the same sheet, with comments for a reader.
std::vector<std::string> CalibrationSheetLines(const CalibrationSheet& sheet, std::string_view procNumber);

// c:\tavo\calibrations\CRUISE_NNN.cal, the cruise code made safe for a file name.
std::string CalibrationSheetPath(std::string_view cruiseCode, std::string_view procNumber);

// A number written back so that it reads the same: the shortest text that round-trips.
std::string SheetNumber(double value);

// A strictly written decimal number ("0.652", "-1", "2e-3"); nothing for any other text.
std::optional<double> StrictNumber(std::string_view text);

}  // namespace tavo
