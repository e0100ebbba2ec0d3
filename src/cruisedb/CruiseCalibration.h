#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavo {

// One row of a CAL run in a calibration: a standard or a blank read as a sample.
struct CruiseCalibrationPoint {
    int row = 0;
    bool blank = false;
    std::optional<double> concentrationUgL;
    std::optional<double> rb, ra;
    std::optional<double> factor, tau, residualPercent, roundTripUgL;
    bool usedForF = false;
    bool usedForTau = false;
    std::string excluded, excludedTau;

    friend bool operator==(const CruiseCalibrationPoint&, const CruiseCalibrationPoint&) = default;
};

// A solid or copro standard read in the CAL run: the reference for the drift of the cruise.
struct CruiseCalibrationReference {
    std::string standard;
    std::optional<double> begin, end;

    friend bool operator==(const CruiseCalibrationReference&, const CruiseCalibrationReference&) = default;
};

// One calibration: the sheet's values, every point, the three estimators and the verdict.
struct CruiseCalibration {
    long long id = 0;  // set by the database
    std::string cruise;
    std::string procNumber;  // the CAL run's
    std::string lineStation, fluorometer;
    std::string calibrationDate;  // the sheet's date, yyyy-mm-dd
    std::string runDate;          // the CAL run's last reading, ISO 8601 local time
    std::string sheetFile;        // its name, "0707SL_990.cal"
    std::optional<double> a664, a750, a647, a630, pathCm, coefficient, bandwidthNm;
    std::optional<double> primaryMgL, trichromaticMgL, blank;
    std::string estimator;  // "origin", "mean" or "intercept"
    std::optional<double> fMean, fOrigin, fIntercept, interceptUgL, r2Mean, r2Origin, r2Intercept, r;
    std::optional<double> fUgL, tau, tauCvPercent, blankSd, detectionLimitUgL;
    int pointsForF = 0, pointsForTau = 0;
    std::optional<double> configF, configTau;  // as written into configuration lines 7 and 8
    std::string verdict;
    bool acceptable = false;
    bool accepted = false;  // written into the configuration
    std::vector<CruiseCalibrationPoint> points;
    std::vector<CruiseCalibrationReference> references;

    // When the calibration was made, for its place before or after the cruise's stations.
    std::string When() const { return runDate.empty() ? calibrationDate : runDate; }

    friend bool operator==(const CruiseCalibration&, const CruiseCalibration&) = default;
};

}  // namespace tavo
