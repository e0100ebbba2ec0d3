#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quality/QualityChecks.h"

namespace tavo {

// What the checks read of one station, in the order the stations were run.
struct QualityStation {
    long long key = 0;  // the caller's id of the station
    std::string procNumber;
    bool labOrCal = false;  // a laboratory or calibration run: left out of the checks
    struct Standard {
        std::string name;  // "blank", "low", "high", or a copro's name such as "3-1"
        std::optional<double> begin;
        std::optional<double> end;
    };
    std::vector<Standard> standards;
    struct Sample {
        std::optional<double> depthM;
        std::optional<double> chla;
        std::optional<double> phaeo;
        std::optional<double> acidRatio;
        std::optional<double> rb;
        std::optional<double> filteredMl;
        std::optional<double> extractMl;
    };
    std::vector<Sample> samples;
};

struct StandardCheck {
    long long key = 0;
    std::string standard;
    std::optional<double> value;
    std::optional<double> endValue;
    std::optional<double> deviationPct;
    std::optional<double> endDeviationPct;
    std::optional<StandardState> state;  // none: no reference yet
};

struct ReplicateCheck {
    long long key = 0;
    double depthM = 0;
    double detectionLimitUgL = 0;  // in water, as the switch used it
    ReplicateJudgement judgement;
};

enum class SessionCheckKind { Acid, BlankChange, AboveRange };
const char* SessionCheckWord(SessionCheckKind kind);  // "acid", "blank change", "above range"

struct SessionCheck {
    long long key = 0;
    SessionCheckKind kind = SessionCheckKind::Acid;
    std::string detail;  // "5 of 6 samples below 1.2"
};

struct CruiseQuality {
    std::map<std::string, StandardReference> references;  // by standard
    std::vector<StandardCheck> standards;
    std::vector<ReplicateCheck> replicates;
    std::vector<SessionCheck> sessions;
    bool aboveRangeChecked = false;  // a top standard was known
    int labOrCalLeftOut = 0;
};

// Every check of the cruise in one pass over its stations. calibration: the calibration run's
// reading of a standard by name ("top" for the calibration's top standard), when there is one.
// detectionLimitExtractUgL: the calibration's detection limit in ug/L of extract; a replicate group
// then switches at it converted by the group's volumes, else at the setting's limit in water.
CruiseQuality CheckCruise(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                          const std::map<std::string, CalibrationReading>& calibration,
                          std::optional<double> detectionLimitExtractUgL = std::nullopt);

// The same checks of some stations only, against references already made (a reference period that
// none of them is part of); labOrCalLeftOut counts theirs, references stays as given.
CruiseQuality CheckStationsAgainst(const std::vector<QualityStation>& stations, const QualitySettings& settings,
                                   const std::map<std::string, CalibrationReading>& calibration,
                                   std::optional<double> detectionLimitExtractUgL,
                                   const std::map<std::string, StandardReference>& references);

// A detection limit in ug/L of extract as a limit in water for a sample of these volumes (mL);
// none without both volumes.
std::optional<double> DetectionLimitInWater(double extractUgL, std::optional<double> extractMl,
                                            std::optional<double> filteredMl);

// "LAB" or "CAL" in the station's name, without regard to case.
bool IsLabOrCalName(const std::string& lineStation);

}  // namespace tavo
