#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/CalibrationRun.h"
#include "calibration/CalibrationSheet.h"

namespace tavo {

// How F comes from the standards (blank-subtracted Rb d against concentration C).
enum class Estimator {
    Origin,     // regression through the origin: sum(C d) / sum(d^2)
    Mean,       // mean of the per-standard factors C / d
    Intercept,  // ordinary regression C = a + b d, F = b
};
std::optional<Estimator> EstimatorNamed(std::string_view word);  // "origin", "mean", "intercept"
std::string EstimatorWord(Estimator estimator);
std::string EstimatorTitle(Estimator estimator);  // "regression through the origin"

struct CalibrationSettings {
    Estimator estimator = Estimator::Origin;
    int minimumPoints = 4;
    double minimumR = 0.995;
    double roundTripPercent = 1;
    // The volumes the detection limit in water is given for (configuration lines 19 and 18).
    double extractionMl = 8;
    double filteredMl = 138;
};

struct CalibrationPoint {
    int row = 0;
    double concentration = 0;  // ug/L
    std::optional<double> rb, ra;
    double db = 0, da = 0;     // blank-subtracted
    double factor = 0;         // C / d
    std::optional<double> tau; // d_b / d_a
    double residualPercent = 0;  // of the chosen estimator's fit
    bool usedForF = false;
    bool usedForTau = false;
    std::string excluded;     // why not in F and tau
    std::string excludedTau;  // why not in tau
    std::optional<double> roundTrip;         // ug/L given back by the pigment calculation
    std::optional<double> roundTripPercent;  // its difference from the concentration
};

struct Fit {
    double f = 0;          // ug/L per fluorometer unit
    double intercept = 0;  // ug/L, the regression with intercept only
    double r2 = 0;         // the regression with intercept: r^2; the others: 1 - SSres / sum(C^2)
};

struct CalibrationResult {
    double primaryMgL = 0;  // monochromatic, from A664 and A750
    std::optional<double> trichromaticMgL;
    std::optional<double> trichromaticDifferencePercent;
    double blank = 0;
    std::vector<CalibrationPoint> points;
    Fit mean, origin, intercept;
    double r = 0;  // correlation of C and d over the points of F
    int pointsForF = 0;
    Estimator estimator = Estimator::Origin;
    double f = 0;  // ug/L of extract per unit, by the estimator
    double tau = 0;
    std::optional<double> tauCvPercent;  // none for one point
    int pointsForTau = 0;
    std::vector<double> blankReadings;
    std::optional<double> blankSd;
    std::optional<double> detectionLimitExtract;  // ug/L, 3 SD of at least 7 blanks
    std::optional<double> detectionLimitWater;    // ug/L for the settings' volumes
    // F as the pigment calculation takes it (ug per mL of extract per unit) and tau, as written
    // into the configuration.
    std::string configF;
    std::string configTau;
    bool acceptable = false;
    std::vector<std::string> refusals;  // why accepting is refused
    std::vector<std::string> notes;     // what the analyst should know, not refusing
};

struct CalibrationOutcome {
    std::optional<CalibrationResult> result;
    std::string error;  // bad input: the message, and nothing may be written
};

inline constexpr int kDetectionLimitBlanks = 7;
inline constexpr double kMilliLitresPerLitre = 1000;

// Primary standard in mg/L: (A664 - A750) * 1000 / (coefficient * path).
double PrimaryConcentrationMgL(double a664, double a750, double coefficient, double pathCm);
// Jeffrey and Humphrey: 11.85 E664 - 1.54 E647 - 0.08 E630 (E = A - A750) over the path, in mg/L.
double TrichromaticMgL(double a664, double a647, double a630, double a750, double pathCm);

// F and tau of a CAL run from its readings and the sheet; every bad input refused with its message.
CalibrationOutcome ComputeCalibration(const CalibrationSheet& sheet, const CalibrationRun& run,
                                      const CalibrationSettings& settings);

// Fixed-point text of value with digits significant digits ("0.00049567").
std::string SignificantText(double value, int digits);

}  // namespace tavo
