#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/Statistics.h"

namespace tavo {

// The limits of the cruise's quality checks. Every one is a setting of the cruise database.
struct QualitySettings {
    int referenceStations = 5;          // k: the first k stations give a standard's reference
    double bandPct = 10;                // a standard beyond ±band % of its reference; 0 or less: off
    double cvLimitPct = 15;             // replicates above the detection-limit switch
    double detectionLimitUgL = 0.01;    // chlorophyll a in water
    double lodMultiple = 5;             // the CV limit applies above lodMultiple × detectionLimitUgL
    double differenceLimitUgL = 0.02;   // below it: the largest difference within the group
    double acidRatioBelow = 1.2;        // a sample ratio below this suggests acid gone weak
    double acidShare = 0.8;             // of a station's samples, at least this share below...
    int acidMinSamples = 4;             // ...of at least this many samples
    double blankChangeLimit = 0.01;     // end blank against begin blank, in reading units
    std::optional<double> topStandardReading;  // above range; none: the calibration's or unchecked
};

// A standard's reference and the spread that sets its control limits, fixed once made.
struct StandardReference {
    std::optional<double> value;  // none: no calibration and fewer than k stations yet
    std::optional<double> sigma;  // none or 0: only the percent band applies
    int stations = 0;             // readings in the reference period
    std::string source;           // "calibration" or "first k stations"
    std::string periodEnd;        // processing number of the period's last station (set by the cruise's checks)
};

// What a calibration run says of one standard, when a calibration exists.
struct CalibrationReading {
    double value = 0;
    std::optional<double> sigma;
};


// The reference of one standard from its readings in station order: the calibration's value when
// given (sigma from it, else from the first k stations' spread), else the mean of the first k.
StandardReference ReferenceOf(const std::vector<double>& readings, const std::optional<CalibrationReading>& calibration,
                              int referenceStations);

enum class StandardState { Ok, Warning, Action };
const char* StateWord(StandardState state);  // "ok", "warning", "action"

struct StandardJudgement {
    double deviationPct = 0;  // 100 · (value − reference) / reference
    StandardState state = StandardState::Ok;
};

// Beyond ±3σ or beyond the percent band: action; beyond ±2σ: warning. On a limit is still inside.
// None without a reference (or a reference of 0).
std::optional<StandardJudgement> JudgeStandard(double value, const StandardReference& reference, double bandPct);

struct SpreadOf {
    int n = 0;
    std::optional<double> mean;
    std::optional<double> sd;      // n ≥ 2
    std::optional<double> cvPct;   // n ≥ 2 and mean > 0
    std::optional<double> rpdPct;  // pairs with mean > 0: |a − b| / mean
};
SpreadOf SpreadOfValues(const std::vector<double>& values);

enum class ReplicateVerdict { Ok, Disagree, BelowLimit };
const char* VerdictWord(ReplicateVerdict verdict);  // "ok", "disagree", "below limit"

struct ReplicateJudgement {
    SpreadOf chla;
    SpreadOf phaeo;
    bool cvLimit = false;      // false: the absolute-difference limit applied
    std::string limitApplied;  // "CV <= 15 %", "difference <= 0.020 ug/L"
    ReplicateVerdict verdict = ReplicateVerdict::Ok;
    std::string note;          // "mean <= 0: no CV"
};

// A group of samples of one station at one depth (two or more), judged on chlorophyll a: above the
// switch by its CV, at or below it by the largest difference (verdict "below limit" when within).
ReplicateJudgement JudgeReplicates(const std::vector<double>& chla, const std::vector<double>& phaeo,
                                   const QualitySettings& settings);

// At least acidShare of at least acidMinSamples ratios below acidRatioBelow.
bool AcidContaminated(const std::vector<double>& acidRatios, const QualitySettings& settings);
// |end − begin| beyond the limit; both blanks must have been read (above 0).
bool BlankChanged(std::optional<double> begin, std::optional<double> end, double limit);

// Root mean square of the CVs given (the pooled CV of groups); none for none.
std::optional<double> PooledCv(const std::vector<double>& cvsPct);

// Whether a value passes a limit, allowing for the last digits of a decimal reading.
bool Beyond(double value, double limit);

}  // namespace tavo
