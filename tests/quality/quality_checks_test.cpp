// The limits of the quality checks, each on its edge and just past it.

#include <gtest/gtest.h>

#include <cmath>

#include "quality/CruiseQuality.h"
#include "quality/QualityChecks.h"

namespace tavo {
namespace {

// Reference 10 with σ exactly 1 from {9, 10, 11}.
StandardReference TenSigmaOne() { return ReferenceOf({9, 10, 11, 50}, std::nullopt, 3); }

// With reference 10 and σ 1, the warning limits lie at 8 and 12 (2σ) and the action limits at 7
// and 13 (3σ). A value on a limit still has the milder state: 12 is Ok, 12.001 a Warning, 13 still
// a Warning and 13.001 an Action.
TEST(StandardLimits, SigmaLimitsHoldOnTheEdgeAndActJustPast) {
    const StandardReference r = TenSigmaOne();
    ASSERT_EQ(*r.value, 10);
    ASSERT_EQ(*r.sigma, 1);  // the fourth reading (50) is after the reference period
    const struct {
        double value;
        StandardState state;
    } cases[] = {{12, StandardState::Ok},         {8, StandardState::Ok},
                 {12.001, StandardState::Warning}, {7.999, StandardState::Warning},
                 {13, StandardState::Warning},     {7, StandardState::Warning},
                 {13.001, StandardState::Action},  {6.999, StandardState::Action}};
    for (const auto& c : cases) {
        const auto judged = JudgeStandard(c.value, r, 0);  // band off
        ASSERT_TRUE(judged);
        EXPECT_EQ(judged->state, c.state) << c.value;
    }
}

TEST(StandardLimits, PercentBandOnTheEdgeIsInsideJustPastIsAction) {
    // A σ of 0 must switch the sigma limits off, or 1.375 could not be Ok. The values 1.25, 1.375
    // and 1.125 are exact in binary, so these edges carry no rounding: 0.125 / 1.25 is 10 %, and
    // 0.1251 / 1.25 is 10.008 %.
    StandardReference r = ReferenceOf({1.25, 1.25}, std::nullopt, 2);  // σ 0: the band alone
    ASSERT_EQ(*r.sigma, 0);
    const struct {
        double value;
        StandardState state;
        double deviation;
    } cases[] = {{1.375, StandardState::Ok, 10},  {1.125, StandardState::Ok, -10},
                 {1.3751, StandardState::Action, 10.008}, {1.1249, StandardState::Action, -10.008}};
    for (const auto& c : cases) {
        const auto judged = JudgeStandard(c.value, r, 10);
        ASSERT_TRUE(judged);
        EXPECT_EQ(judged->state, c.state) << c.value;
        EXPECT_NEAR(judged->deviationPct, c.deviation, 1e-9) << c.value;
    }
    // Decimal readings exactly on the band are on it, not past it by a rounding error.
    const StandardReference decimal = ReferenceOf({0.7, 0.7}, std::nullopt, 2);
    // 0.7 and 0.77 have no exact binary form, so the comparison needs a small tolerance. It must
    // stay well under 0.014 percentage points, because 0.7701 deviates by 10.014 % and has to be
    // an Action.
    EXPECT_EQ(JudgeStandard(0.77, decimal, 10)->state, StandardState::Ok);
    EXPECT_EQ(JudgeStandard(0.7701, decimal, 10)->state, StandardState::Action);
}

TEST(StandardLimits, TheReferenceWaitsForKStationsUnlessACalibrationGivesIt) {
    // Two readings where three are asked for: the count is reported but there is no value, and so
    // no judgement even with a 10 % band given.
    const StandardReference waiting = ReferenceOf({9, 10}, std::nullopt, 3);
    EXPECT_FALSE(waiting.value);
    EXPECT_EQ(waiting.stations, 2);
    EXPECT_FALSE(JudgeStandard(10, waiting, 10));
    // A calibration gives the value at once, with the same two readings. The band then ends at 9.5
    // × 1.1 = 10.45, so 10.46 is past it.
    const StandardReference calibrated = ReferenceOf({9, 10}, CalibrationReading{9.5, std::nullopt}, 3);
    EXPECT_EQ(*calibrated.value, 9.5);
    EXPECT_FALSE(calibrated.sigma);  // no spread yet: only the band judges
    EXPECT_EQ(JudgeStandard(10.45, calibrated, 10)->state, StandardState::Ok);
    EXPECT_EQ(JudgeStandard(10.46, calibrated, 10)->state, StandardState::Action);
    // The station readings alone would give σ 1; the calibration's 0.5 takes precedence.
    const StandardReference withSigma = ReferenceOf({9, 10, 11}, CalibrationReading{10, 0.5}, 3);
    EXPECT_EQ(*withSigma.sigma, 0.5);
    EXPECT_EQ(withSigma.source, "calibration");
}

TEST(Replicates, CvLimitOnTheEdgeAndJustPast) {
    QualitySettings settings;  // CV 15 % above 5 × 0.01 ug/L
    // The CV uses the sample standard deviation (n - 1): for 0.85, 1.0 and 1.15 it is the root of
    // (0.0225 + 0.0225) / 2, which is 0.15, or 15 % of the mean 1.0.
    const struct {
        std::vector<double> chla;
        ReplicateVerdict verdict;
    } cases[] = {{{0.85, 1.0, 1.15}, ReplicateVerdict::Ok},          // CV exactly 15 %
                 {{0.849, 1.0, 1.151}, ReplicateVerdict::Disagree},  // 15.1 %
                 {{0.412, 0.455}, ReplicateVerdict::Ok}};
    for (const auto& c : cases) {
        const ReplicateJudgement j = JudgeReplicates(c.chla, {}, settings);
        EXPECT_TRUE(j.cvLimit);
        EXPECT_EQ(j.verdict, c.verdict) << c.chla[0];
    }
    // The published pair: RPD 9.92 %, CV 7.01 %.
    const ReplicateJudgement pair = JudgeReplicates({0.412, 0.455}, {0.1, 0.1}, settings);
    // The RPD is the difference over the mean, 0.043 / 0.4335. For a pair the CV is the RPD
    // divided by √2, hence 7.01 %.
    EXPECT_NEAR(*pair.chla.rpdPct, 9.92, 0.005);
    EXPECT_NEAR(*pair.chla.cvPct, 7.01, 0.005);
    // Equal values above zero give a CV of 0, which is not the same as having no CV.
    EXPECT_EQ(*pair.phaeo.cvPct, 0);
}

TEST(Replicates, TheDetectionLimitSwitchesToTheDifference) {
    QualitySettings settings;  // switch at 0.05 ug/L, difference limit 0.02 ug/L
    // The mean picks the rule: up to and including 0.05 the difference is judged, above it the CV.
    // So 0.04 and 0.06 pass with a difference of 0.02, while 0.0401 and 0.0601, just as far apart,
    // fail on a CV of about 28 %.
    const struct {
        std::vector<double> chla;
        bool cvLimit;
        ReplicateVerdict verdict;
    } cases[] = {
        {{0.04, 0.06}, false, ReplicateVerdict::BelowLimit},   // mean on the switch: CV 28 % not judged
        {{0.0401, 0.0601}, true, ReplicateVerdict::Disagree},  // just above: the CV judges
        {{0.01, 0.03}, false, ReplicateVerdict::BelowLimit},   // difference on its limit
        {{0.01, 0.0301}, false, ReplicateVerdict::Disagree},   // just past it
    };
    for (const auto& c : cases) {
        const ReplicateJudgement j = JudgeReplicates(c.chla, {}, settings);
        EXPECT_EQ(j.cvLimit, c.cvLimit) << c.chla[1];
        EXPECT_EQ(j.verdict, c.verdict) << c.chla[1];
    }
}

TEST(Replicates, NoCvForOneSampleOrAMeanOfZeroOrLess) {
    EXPECT_FALSE(SpreadOfValues({0.5}).cvPct);
    EXPECT_FALSE(SpreadOfValues({0.5}).sd);
    // The mean is 0, so both percentages would divide by zero; they stay empty and the note gives
    // the reason.
    const ReplicateJudgement zero = JudgeReplicates({-0.01, 0.01}, {}, QualitySettings{});
    EXPECT_FALSE(zero.chla.cvPct);
    EXPECT_FALSE(zero.chla.rpdPct);
    EXPECT_EQ(zero.note, "mean <= 0: no CV");
    // CVs are pooled as a root mean square, √((9 + 16) / 2) or about 3.54, not as the plain
    // average 3.5.
    EXPECT_NEAR(*PooledCv({3, 4}), std::sqrt(12.5), 1e-12);
    EXPECT_FALSE(PooledCv({}));
}

TEST(SessionChecks, AcidAtEightyPercentOfFourSamples) {
    const QualitySettings settings;
    // Two conditions must hold together: at least four samples, and at least 80 % of them with a
    // ratio strictly below 1.2.
    const struct {
        std::vector<double> ratios;
        bool contaminated;
    } cases[] = {
        {{1.1, 1.1, 1.1, 1.1}, true},            // 4 of 4
        {{1.1, 1.1, 1.1, 1.9}, false},           // 3 of 4: 75 %
        {{1.1, 1.1, 1.1, 1.1, 1.9}, true},       // 4 of 5: exactly 80 %
        {{1.1, 1.1, 1.1, 1.9, 1.9}, false},      // 3 of 5
        {{1.1, 1.1, 1.1}, false},                // all below, but only 3 samples
        {{1.2, 1.2, 1.2, 1.2}, false},           // on 1.2 is not below
        {{1.1999, 1.1999, 1.1999, 1.1999}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(AcidContaminated(c.ratios, settings), c.contaminated) << c.ratios.size();
}

TEST(SessionChecks, BlankChangeBeyondTheLimit) {
    EXPECT_FALSE(BlankChanged(0.012, 0.022, 0.01));
    EXPECT_TRUE(BlankChanged(0.012, 0.0221, 0.01));
    // The same change downwards counts too, since only its size matters.
    EXPECT_TRUE(BlankChanged(0.0221, 0.012, 0.01));
    // Taken as a number, 0 would differ by 0.012 and exceed the limit, so it has to be recognised
    // as unread first.
    EXPECT_FALSE(BlankChanged(0.012, 0, 0.01));  // no end blank read
    EXPECT_FALSE(BlankChanged(0.012, std::nullopt, 0.01));
}

TEST(CruiseChecks, LabAndCalibrationRunsAreLeftOutAndUnreadBoxesAreNoReadings) {
    std::vector<QualityStation> stations;
    for (int i = 0; i < 4; ++i) {
        QualityStation s;
        s.key = i;
        s.procNumber = "00" + std::to_string(i);
        // Station 0 is the one to be left out; its standard of 99 would otherwise enter the
        // reference.
        s.labOrCal = i == 0;
        s.standards.push_back({"3-1", i == 0 ? 99.0 : 10.0, 0.0});
        // Only the two samples at 10 m form a replicate group. All four ratios are 1.1, enough for
        // the acid finding, and the last sample's reading of 9 lies above the top standard of 8
        // set below.
        s.samples = {{10, 1.0, 0.5, 1.1, 5.0}, {10, 1.0, 0.5, 1.1, 5.0}, {20, 1, 1, 1.1, 5}, {30, 1, 1, 1.1, 9}};
        stations.push_back(s);
    }
    QualitySettings settings;
    // Exactly the three remaining stations, so the reference can form only if each of them counts.
    settings.referenceStations = 3;
    settings.topStandardReading = 8;
    const CruiseQuality q = CheckCruise(stations, settings, {});
    EXPECT_EQ(q.labOrCalLeftOut, 1);
    EXPECT_EQ(*q.references.at("3-1").value, 10);
    ASSERT_EQ(q.standards.size(), 3u);
    EXPECT_FALSE(q.standards[0].endValue);  // "0": not read
    EXPECT_EQ(q.replicates.size(), 3u);     // one group a station, at 10 m
    EXPECT_EQ(q.sessions.size(), 6u);       // acid and above range at each of the three
    EXPECT_TRUE(q.aboveRangeChecked);
    EXPECT_TRUE(IsLabOrCalName("Lab test"));
    EXPECT_TRUE(IsLabOrCalName("93.3 CAL"));
    EXPECT_FALSE(IsLabOrCalName("93.3 26.7"));
}

}  // namespace
}  // namespace tavo
