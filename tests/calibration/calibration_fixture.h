#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "calibration/CalibrationMath.h"
#include "calibration/CalibrationSheet.h"
#include "common/Text.h"

namespace tavo::test {

// A dilution series of a primary standard (A664 0.702, A750 0.003: 7.97308 mg/L) read with
// F 0.48 ug/L per unit and acid ratios rising from 1.962 to 1.998, a quenched top standard
// excluded by hand, and five blanks read as samples beside the begin and end blank.
inline std::vector<std::string> FixtureSheetLines() {
    return {
        "# fixture",
        "a664 = 0.702",
        "a750 = 0.003",
        "a647 = 0.011",
        "a630 = 0.006",
        "path_cm = 1",
        "coefficient = 87.67",
        "bandwidth_nm = 2",
        "date = 2007-07-01",
        "1, dilution = 4000",
        "2, dilution = 1600",
        "3, dilution = 800",
        "4, dilution = 400",
        "5, dilution = 200",
        "6, dilution = 100, exclude = above the linear range",
        "7, blank",
        "8, blank",
        "9, blank",
        "10, blank",
        "11, blank",
    };
}

inline CalibrationRun FixtureRun() {
    CalibrationRun run;
    run.procNumber = "990";
    run.lineStation = "CAL 0701";
    run.fluorometer = "KALDER";
    run.beginBlank = 0.0210;
    run.endBlank = 0.0202;
    const double readings[][2] = {{4.1986, 2.1502},   {10.3611, 5.2301}, {20.8465, 10.4756},
                                  {41.4644, 20.7842}, {83.1570, 41.6306}, {150.0, 75.2},
                                  {0.0231, 0.0230},   {0.0195, 0.0196},  {0.0224, 0.0221},
                                  {0.0188, 0.0190},   {0.0215, 0.0214}};
    int row = 0;
    for (const auto& r : readings) run.rows.push_back({++row, r[0], r[1]});
    return run;
}

inline CalibrationSheet FixtureSheet() {
    return *ParseCalibrationSheet(FixtureSheetLines()).sheet;
}

inline std::string Digits(double reading) {
    return PadText(std::to_string(static_cast<long>(std::lround(reading * 10000))), 5, "L", "0");
}

// A station file as the save writes it back, CR LF lines.
inline std::string StationFile(const std::string& lineSta, const std::string& blank, const std::string& endBlank,
                        const std::vector<RunReading>& rows, const std::string& proc) {
    std::string text = lineSta + "\r\nKALDER\r\n";
    text += blank + " " + blank + " " + blank + " " + blank + "\r\n";
    text += endBlank + " " + endBlank + " " + endBlank + " " + endBlank + "\r\n";
    text += proc + "   " + std::to_string(rows.size()) + "  0.00987  2.011\r\n";
    for (const RunReading& r : rows) {
        text += "2" + PadText(std::to_string(r.row), 4, "L") + PadText("3", 5, "L") + PadText("138", 5, "L") +
                PadText("8", 3, "L") + PadText("1", 4, "L") + PadText("'1'", 4, "L") +
                PadText(Digits(*r.rb), 8, "L") + PadText(Digits(*r.ra), 8, "L") + "\r\n";
    }
    return text;
}

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace tavo::test
