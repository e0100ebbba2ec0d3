/*
 * Feeds calibration sheets as lines of text to the parser and checks what comes back.
 * ParseCalibrationSheet returns either an error or a sheet; a parsed sheet then goes with a CAL
 * run into ComputeCalibration, which can refuse it in turn. CalibrationSheetLines takes the way
 * back, from sheet to text, and one test runs both directions against each other. The refusal
 * table starts from the fixture's sheet and run, spoils one thing for each case and compares the
 * message from whichever stage stopped.
 */
#include <gtest/gtest.h>

#include <functional>

#include "calibration/CalibrationMath.h"
#include "calibration/CalibrationSheet.h"
#include "calibration_fixture.h"

namespace tavo {
namespace {

using test::FixtureRun;
using test::FixtureSheetLines;

TEST(CalibrationSheet, ReadsTheKeysAndEveryKindOfRow) {
    const SheetParse parse = ParseCalibrationSheet({
        "# a comment", "", "A664 = 0.652   # keys are read whatever their case", "a750 = 0.004",
        "path_cm = 2", "coefficient = 74.5", "bandwidth_nm = 1", "date = 2007-07-01", "1, 2.5",
        "2, dilution = 400, exclude tau = too close to the blank", "3, blank", "4, 40, exclude = off scale",
    });
    // An assertion rather than an expectation: the next line dereferences the sheet, which a
    // failed parse need not hold.
    ASSERT_EQ("", parse.error);
    const CalibrationSheet& s = *parse.sheet;
    EXPECT_EQ(0.652, *s.a664);
    // An optional absorbance that the sheet does not give stays empty. It must not read as 0,
    // which would pass for a measured value.
    EXPECT_FALSE(s.a647);
    EXPECT_EQ(2, s.pathCm);
    EXPECT_EQ(74.5, s.coefficient);
    EXPECT_EQ("2007-07-01", s.date);
    // Stops the test here if a row is lost, since the checks below index the vector up to 3.
    ASSERT_EQ(4u, s.standards.size());
    EXPECT_EQ(2.5, *s.standards[0].concentration);
    EXPECT_EQ(400, *s.standards[1].dilution);
    EXPECT_EQ("too close to the blank", s.standards[1].excludedTau);
    EXPECT_TRUE(s.standards[2].blank);
    EXPECT_EQ("off scale", s.standards[3].excluded);
    // Line numbers count from 1 and include comments and blank lines: row 4 is the twelfth string
    // above, although it is only the fourth standard.
    EXPECT_EQ(12, s.standards[3].line);
}

TEST(CalibrationSheet, DefaultsAndWritingBack) {
    // Only the two absorbances are given, so the path and the coefficient checked below must come
    // from the defaults.
    const CalibrationSheet s = *ParseCalibrationSheet({"a664 = 0.5", "a750 = 0"}).sheet;
    EXPECT_EQ(1, s.pathCm);
    EXPECT_EQ(87.67, s.coefficient);
    const CalibrationSheet fixture = test::FixtureSheet();
    const SheetParse again = ParseCalibrationSheet(CalibrationSheetLines(fixture, "990"));
    ASSERT_EQ("", again.error);
    const std::vector<std::string> once = CalibrationSheetLines(fixture, "990");
    // Compares text with text: the fixture is written, parsed and written again, and the second
    // writing must equal the first line for line.
    EXPECT_EQ(once, CalibrationSheetLines(*again.sheet, "990"));
    EXPECT_EQ("200", SheetNumber(200));  // as a person writes it
    EXPECT_EQ("0.00047977", SheetNumber(0.00047977));
    EXPECT_EQ("c:\\tavo\\calibrations\\0707SL_990.cal", CalibrationSheetPath("0707SL", "990"));
    // Each character that could lead out of the folder is replaced by one underscore, so the four
    // characters "/../" become "____".
    EXPECT_EQ("c:\\tavo\\calibrations\\07____SL_990.cal", CalibrationSheetPath("07/../SL", "990"));
}

// Every bad input is refused with its message; nothing is computed from it.
TEST(CalibrationSheet, BadInputsAreRefusedWithTheirMessage) {
    // The change edits the sheet's lines and the run in place. The message is the whole text
    // expected, not a part of it.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&, CalibrationRun&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a row without a concentration", [](auto& lines, auto&) { lines[9] = "1,"; },
         "line 10 of the sheet: row 1 has no concentration: give it in ug/L, as \"dilution = D\" or as \"blank\""},
        {"a row left out of the sheet", [](auto& lines, auto&) { lines.erase(lines.begin() + 15); },
         "row 7 of CAL run 990 has no concentration in the sheet: give it one, a dilution or \"blank\""},
        {"a negative absorbance", [](auto& lines, auto&) { lines[2] = "a750 = -0.002"; },
         "the sheet's a750 is negative (-0.002): an absorbance is 0 or more"},
        {"a negative optional absorbance", [](auto& lines, auto&) { lines[4] = "a630 = -0.1"; },
         "the sheet's a630 is negative (-0.1): an absorbance is 0 or more"},
        {"a missing absorbance", [](auto& lines, auto&) { lines.erase(lines.begin() + 1); },
         "the sheet gives no a664 of the primary standard"},
        {"A664 not above A750", [](auto& lines, auto&) { lines[2] = "a750 = 0.702"; },
         "the sheet's a664 (0.702) is not above a750 (0.702): the primary standard shows no chlorophyll a"},
        {"a sheet row the run does not have", [](auto& lines, auto&) { lines.push_back("12, blank"); },
         "the sheet has 12 rows, CAL run 990 only 11"},
        {"a row number past the run", [](auto& lines, auto&) { lines.back() = "14, blank"; },
         "line 20 of the sheet: row 14 is not in CAL run 990, which has 11 rows"},
        {"a decimal comma in a key", [](auto& lines, auto&) { lines[1] = "a664 = 0,702"; },
         "line 2 of the sheet: \"0,702\" has a decimal comma; write the decimal point \"0.702\""},
        {"a decimal comma in a concentration", [](auto& lines, auto&) { lines[9] = "1, 1,9933"; },
         "line 10 of the sheet: \"1,9933\" has a decimal comma; write the decimal point \"1.9933\""},
        {"a CAL run without a blank", [](auto&, auto& run) { run.beginBlank.reset(); },
         "CAL run 990 has no blank: read the begin blank in the run, every standard is blank-subtracted"},
        {"a zero blank, the mark of one never read", [](auto&, auto& run) { run.beginBlank = 0; },
         "CAL run 990 has no blank: read the begin blank in the run, every standard is blank-subtracted"},
        {"a station that is not a CAL run", [](auto&, auto& run) { run.lineStation = "93.3 26.7"; },
         "station 990 (\"93.3 26.7\") is not a CAL run: its station name holds no \"CAL\""},
        {"a row given twice", [](auto& lines, auto&) { lines[10] = "1, 5"; },
         "line 11 of the sheet: row 1 is given twice"},
        {"a zero dilution", [](auto& lines, auto&) { lines[9] = "1, dilution = 0"; },
         "line 10 of the sheet: \"dilution = 0\" is no concentration: write \"dilution = D\" with D above 0"},
        {"an unknown key", [](auto& lines, auto&) { lines[5] = "path = 1"; },
         "line 6 of the sheet: the key \"path\" is unknown (a664, a750, a647, a630, path_cm, coefficient, "
         "bandwidth_nm, date)"},
        {"a word for a number", [](auto& lines, auto&) { lines[5] = "path_cm = one"; },
         "line 6 of the sheet: path_cm = \"one\" is not a number"},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so that one case's damage cannot reach the next.
        std::vector<std::string> lines = FixtureSheetLines();
        CalibrationRun run = FixtureRun();
        c.change(lines, run);
        const SheetParse parse = ParseCalibrationSheet(lines);
        std::string error = parse.error;
        // Faults in a line's own text stop at the parser and leave no sheet. Those that need the
        // whole sheet or the run, such as a missing blank, show only in the computation, whose
        // error then replaces the parser's empty one.
        if (parse.sheet) {
            const CalibrationOutcome outcome = ComputeCalibration(*parse.sheet, run, {});
            error = outcome.error;
            // An outcome holds a result exactly when it has no error, so a refused input cannot
            // also hand out numbers.
            EXPECT_EQ(error.empty(), outcome.result.has_value()) << c.what;
        }
        EXPECT_EQ(c.message, error) << c.what;
    }
}

}  // namespace
}  // namespace tavo
