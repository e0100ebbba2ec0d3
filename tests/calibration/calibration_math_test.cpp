/*
 * The calibration is run from a fixed sheet and a fixed set of readings, and its figures are
 * compared with values worked out beforehand. Most tests go through one helper that computes a
 * result from sheet and run; some first alter a copy of either to leave out a standard, drop a
 * blank or spoil the readings. Sheet lines and readings belong together by row number, so a test
 * that removes one must remove the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/CalibrationMath.h"
#include "calibration_fixture.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

using test::FixtureRun;
using test::FixtureSheet;

// Equal to five significant digits.
void ExpectSignificant(double want, double got) {
    // The allowance is relative to the wanted value, so that must not be zero: for 7.3914 it is
    // about 0.00037.
    EXPECT_NEAR(want, got, std::fabs(want) * 5e-5) << "want " << want << " got " << got;
}

CalibrationResult Compute(const CalibrationSheet& sheet, const CalibrationRun& run,
                          Estimator estimator = Estimator::Origin) {
    CalibrationSettings settings;
    settings.estimator = estimator;
    const CalibrationOutcome outcome = ComputeCalibration(sheet, run, settings);
    // A non-fatal check, because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_EQ("", outcome.error);
    return *outcome.result;
}

TEST(CalibrationMath, PrimaryStandardFromItsAbsorbancesWithTheTrichromaticCheck) {
    // The field notes' example: 0.652 and 0.004 in a 1 cm cell of 90 % acetone.
    ExpectSignificant(7.3914, PrimaryConcentrationMgL(0.652, 0.004, 87.67, 1));
    ExpectSignificant(3.6957, PrimaryConcentrationMgL(0.652, 0.004, 87.67, 2));
    const CalibrationResult c = Compute(FixtureSheet(), FixtureRun());
    ExpectSignificant(7.9731, c.primaryMgL);
    ASSERT_TRUE(c.trichromaticMgL);
    ExpectSignificant(8.2706, *c.trichromaticMgL);
    // Relative to the primary value: (8.2706 - 7.9731) / 7.9731 is 3.73 %.
    ExpectSignificant(3.7314, *c.trichromaticDifferencePercent);
    // The primary is in mg/L and the points in ug/L: 7973.08 / 200 = 39.865.
    ExpectSignificant(39.865, c.points[4].concentration);  // 1 to 200 of the primary
}

TEST(CalibrationMath, TheThreeEstimatorsTellApartInTheFourthDigit) {
    const CalibrationResult c = Compute(FixtureSheet(), FixtureRun());
    // Mean and intercept differ by 0.00003 here, just more than the allowance of 0.000024, so a
    // mix-up of the estimators would show.
    ExpectSignificant(0.47962, c.mean.f);
    ExpectSignificant(0.47977, c.origin.f);
    ExpectSignificant(0.47965, c.intercept.f);
    ExpectSignificant(0.0068216, c.intercept.intercept);
    ExpectSignificant(0.99999571, c.intercept.r2);
    ExpectSignificant(0.99999805, c.origin.r2);
    ExpectSignificant(0.99999786, c.r);
    EXPECT_EQ(5, c.pointsForF);
    EXPECT_EQ(c.origin.f, c.f);  // the default
    ExpectSignificant(0.47962, Compute(FixtureSheet(), FixtureRun(), Estimator::Mean).f);
    ExpectSignificant(0.47965, Compute(FixtureSheet(), FixtureRun(), Estimator::Intercept).f);
    // Residuals of the line through the origin, in percent.
    const double residuals[] = {0.55234, -0.44799, 0.25147, -0.24821, 0.051695};
    for (int i = 0; i < 5; ++i) ExpectSignificant(residuals[i], c.points[static_cast<std::size_t>(i)].residualPercent);
    // The quenched standard stays listed, out of the fit.
    EXPECT_EQ(6, c.points[5].row);
    EXPECT_FALSE(c.points[5].usedForF);
    EXPECT_EQ("above the linear range", c.points[5].excluded);
}

TEST(CalibrationMath, TauWithAndWithoutTheLowStandard) {
    const CalibrationResult all = Compute(FixtureSheet(), FixtureRun());
    // Both readings lose the blank first: 4.1776 / 2.1292 = 1.96205.
    ExpectSignificant(1.9620506, *all.points[0].tau);
    ExpectSignificant(1.9866111, all.tau);
    ExpectSignificant(0.73492, *all.tauCvPercent);
    EXPECT_EQ(5, all.pointsForTau);

    CalibrationSheet sheet = FixtureSheet();
    // Takes the point out of tau alone. The mean of the other four ratios is higher, and the
    // scatter falls from 0.73 % to 0.29 %.
    sheet.standards[0].excludedTau = "too close to the blank";
    const CalibrationResult without = Compute(sheet, FixtureRun());
    ExpectSignificant(1.9927510, without.tau);
    ExpectSignificant(0.287795, *without.tauCvPercent);
    EXPECT_EQ(4, without.pointsForTau);
    EXPECT_TRUE(without.points[0].usedForF);  // still in F
    ExpectSignificant(all.origin.f, without.origin.f);
}

TEST(CalibrationMath, DetectionLimitFromSevenBlanksAndNotBelow) {
    const CalibrationResult c = Compute(FixtureSheet(), FixtureRun());
    // Five blank rows plus the begin and end blank.
    EXPECT_EQ(7u, c.blankReadings.size());
    ExpectSignificant(0.0015445758, *c.blankSd);
    // Three standard deviations times F: 3 × 0.00154458 × 0.479768 = 0.0022231. The limit in water
    // scales this by 8 / 138.
    ExpectSignificant(0.0022231152, *c.detectionLimitExtract);
    ExpectSignificant(0.00012887624, *c.detectionLimitWater);  // 8 mL of extract from 138 mL

    CalibrationSheet six = FixtureSheet();
    // The last sheet line and the last reading are both row 11, a blank, so they go together and
    // six blanks remain.
    six.standards.pop_back();
    CalibrationRun run = FixtureRun();
    run.rows.pop_back();
    const CalibrationResult fewer = Compute(six, run);
    EXPECT_FALSE(fewer.detectionLimitExtract);
    ASSERT_FALSE(fewer.notes.empty());
    EXPECT_EQ("detection limit not established: 6 blank readings, 7 are needed", fewer.notes.back());
}

TEST(CalibrationMath, FIsWrittenPerMillilitreAndComesBackThroughThePigmentCalculation) {
    const CalibrationResult c = Compute(FixtureSheet(), FixtureRun());
    // F per unit divided by 1000: 0.479768 becomes 0.00047977.
    EXPECT_EQ("0.00047977", c.configF);
    EXPECT_EQ("1.9866", c.configTau);
    EXPECT_TRUE(c.acceptable);
    // Back through the acid formula: (4.1986 - 2.1502) × 1.9866 / 0.9866 × 0.47977 = 1.97887,
    // about 0.7 % under the 1.99327 prepared.
    const double back[] = {1.97887, 4.95683, 10.01887, 19.97824, 40.11684};
    for (int i = 0; i < 5; ++i) {
        const CalibrationPoint& p = c.points[static_cast<std::size_t>(i)];
        ExpectSignificant(back[i], *p.roundTrip);
        EXPECT_LT(std::fabs(*p.roundTripPercent), 1.0) << "row " << p.row;
    }
    // The same standard computed as a sample of 8 mL extract from 8 mL: µg/L, not a thousandth.
    PigmentInputs in{4.1986, 2.1502, 8, 8, 0.00047977, 1.9866, 0.0210};
    ExpectSignificant(1.97887, ComputePigments(in, true).chla);
}

TEST(CalibrationMath, TheGateRefusesWithTheReason) {
    CalibrationSheet sheet = FixtureSheet();
    // Three standards excluded: two points are not enough.
    for (int i = 0; i < 3; ++i) sheet.standards[static_cast<std::size_t>(i)].excluded = "spilt";
    CalibrationResult c = Compute(sheet, FixtureRun());
    EXPECT_FALSE(c.acceptable);
    ASSERT_EQ(1u, c.refusals.size());
    EXPECT_EQ("2 points remain for F; at least 4 are needed", c.refusals[0]);

    // A standard read far off the line: r falls below 0.995, and it comes back wrong.
    CalibrationRun run = FixtureRun();
    // The acid reading is moved too, which keeps the ratio near 1.99, so that tau stays plausible
    // and r is what fails first.
    run.rows[2].rb = 30.0;
    run.rows[2].ra = 15.07;
    c = Compute(FixtureSheet(), run);
    EXPECT_FALSE(c.acceptable);
    EXPECT_EQ("r = 0.99163 is below 0.995", c.refusals.at(0));

    // Acid that did nothing: tau at or below 1.
    run = FixtureRun();
    // Equal readings make each ratio exactly 1, where tau / (tau - 1) would divide by zero.
    for (RunReading& r : run.rows) r.ra = r.rb;
    c = Compute(FixtureSheet(), run);
    EXPECT_FALSE(c.acceptable);
    EXPECT_EQ("tau = 1.0000 is not above 1: k = tau / (tau - 1) is undefined", c.refusals.at(0));
}

TEST(CalibrationMath, SignificantTexts) {
    EXPECT_EQ("0.00047977", SignificantText(0.000479768, 5));
    EXPECT_EQ("1.9866", SignificantText(1.98661, 5));
    // Rounding carries into a new leading digit, so one decimal fewer is needed to stay at five
    // digits: "10.000", not "10.0000".
    EXPECT_EQ("10.000", SignificantText(9.999996, 5));
    EXPECT_EQ("12346", SignificantText(12345.6, 5));
}

}  // namespace
}  // namespace tavo
