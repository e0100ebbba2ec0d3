/*
 * Computes the fluorometer factor F and the acid ratio tau from a run of standards and decides
 * whether they may be accepted. The input is checked first, and the later steps dereference
 * optional values on the strength of that check. Each standard then becomes a point with
 * blank-corrected readings, and the usable points feed three fits, of which the settings choose
 * one. F and tau are rounded to their configuration text, read back, and used to recompute the
 * standards through the pigment calculation. Findings end up either as notes, which only inform,
 * or as refusals, any one of which makes the result not acceptable.
 */
#include "calibration/CalibrationMath.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "common/Statistics.h"
#include "common/Text.h"
#include "output/PigmentCalculation.h"

namespace tavo {
namespace {

// Adequate for the primary standard; wider bandpasses read it low.
constexpr double kAdequateBandwidthNm = 2;
// Compared with the size of the difference, so a deviation of -6 % is noted as well as one of +6
// %.
constexpr double kTrichromaticNotePercent = 5;

std::string Number(double value, int digits = 5) {
    return SignificantText(value, digits);
}

// Returns the first problem found, or an empty text when the input can be used. The order matters:
// the absorbances are known to be present before they are compared.
std::string BadInput(const CalibrationSheet& sheet, const CalibrationRun& run) {
    if (!IsCalibrationRunName(run.lineStation))
        return "station " + run.procNumber + " (\"" + Trim(run.lineStation) +
               "\") is not a CAL run: its station name holds no \"CAL\"";
    // A begin blank of exactly 0 counts as not read.
    if (!run.beginBlank || *run.beginBlank == 0)
        return "CAL run " + run.procNumber +
               " has no blank: read the begin blank in the run, every standard is blank-subtracted";
    // Only these two are required; a647 and a630 serve the optional trichromatic check and may be
    // absent.
    for (const auto& [name, value] : {std::pair{"a664", sheet.a664}, std::pair{"a750", sheet.a750}}) {
        if (!value) return std::string("the sheet gives no ") + name + " of the primary standard";
    }
    for (const auto& [name, value] : {std::pair{"a664", sheet.a664}, std::pair{"a750", sheet.a750},
                                      std::pair{"a647", sheet.a647}, std::pair{"a630", sheet.a630}}) {
        if (value && *value < 0)
            return std::string("the sheet's ") + name + " is negative (" + SheetNumber(*value) +
                   "): an absorbance is 0 or more";
    }
    // Equal values are refused too, since they would give a primary concentration of 0, which is
    // later a divisor.
    if (*sheet.a664 <= *sheet.a750)
        return "the sheet's a664 (" + SheetNumber(*sheet.a664) + ") is not above a750 (" +
               SheetNumber(*sheet.a750) + "): the primary standard shows no chlorophyll a";
    const int rows = static_cast<int>(run.rows.size());
    if (static_cast<int>(sheet.standards.size()) > rows)
        return "the sheet has " + std::to_string(sheet.standards.size()) + " rows, CAL run " + run.procNumber +
               " only " + std::to_string(rows);
    // Collects the rows the sheet covers, so that the loop over the run can find those without an
    // entry. Blank and excluded rows count as covered.
    std::set<int> given;
    for (const SheetStandard& s : sheet.standards) {
        if (s.row > rows)
            return "line " + std::to_string(s.line) + " of the sheet: row " + std::to_string(s.row) +
                   " is not in CAL run " + run.procNumber + ", which has " + std::to_string(rows) + " rows";
        given.insert(s.row);
    }
    for (const RunReading& r : run.rows)
        if (!given.count(r.row))
            return "row " + std::to_string(r.row) + " of CAL run " + run.procNumber +
                   " has no concentration in the sheet: give it one, a dilution or \"blank\"";
    return {};
}

// Gives each standard the same weight whatever its size. The list must not be empty.
Fit FitMean(const std::vector<const CalibrationPoint*>& used) {
    std::vector<double> factors;
    for (const CalibrationPoint* p : used) factors.push_back(p->factor);
    return {Mean(factors), 0, 0};
}

// Least squares for C = F d, so F = sum(C d) / sum(d^2) and high readings weigh most. With C 10
// and 20 at d 2 and 5, F is 120 / 29 = 4.14, while the mean of the factors 5 and 4 is 4.5. Used
// points have db above 0, which keeps the divisor above 0.
Fit FitOrigin(const std::vector<const CalibrationPoint*>& used) {
    double cd = 0, dd = 0;
    for (const CalibrationPoint* p : used) {
        cd += p->concentration * p->db;
        dd += p->db * p->db;
    }
    return {cd / dd, 0, 0};
}

// C = a + b d; none for fewer than two distinct readings.
std::optional<Fit> FitIntercept(const std::vector<const CalibrationPoint*>& used, double& r) {
    if (used.size() < 2) return std::nullopt;
    double md = 0, mc = 0;
    for (const CalibrationPoint* p : used) {
        md += p->db;
        mc += p->concentration;
    }
    md /= static_cast<double>(used.size());
    mc /= static_cast<double>(used.size());
    double sdd = 0, sdc = 0, scc = 0;
    for (const CalibrationPoint* p : used) {
        sdd += (p->db - md) * (p->db - md);
        sdc += (p->db - md) * (p->concentration - mc);
        scc += (p->concentration - mc) * (p->concentration - mc);
    }
    // Equal concentrations are refused as well as equal readings, because r would divide by zero.
    // r is left untouched on this path.
    if (sdd == 0 || scc == 0) return std::nullopt;
    // For d 1, 2, 3 and C 3, 5, 7 the sums are sdd 2, sdc 4 and scc 8, so r = 4 / 4 = 1, the slope
    // is 2 and the intercept 5 - 2 * 2 = 1.
    r = sdc / std::sqrt(sdd * scc);
    const double b = sdc / sdd;
    return Fit{b, mc - b * md, r * r};
}

// 1 - SSres / sum(C^2) of the line C = F d.
double UncenteredR2(const std::vector<const CalibrationPoint*>& used, double f) {
    // The total is taken about zero, not about the mean, as suits a line without intercept. The
    // value is therefore not comparable with the r2 of FitIntercept.
    double residual = 0, total = 0;
    for (const CalibrationPoint* p : used) {
        residual += std::pow(p->concentration - f * p->db, 2);
        total += p->concentration * p->concentration;
    }
    return 1 - residual / total;
}

}  // namespace

// Matches in any case and anywhere in the name, so "cal 2" counts.
bool IsCalibrationRunName(const std::string& lineStation) {
    return Contains(Upper(lineStation), "CAL");
}

// Only these lower-case words match; for anything else the caller keeps the estimator it has.
std::optional<Estimator> EstimatorNamed(std::string_view word) {
    if (word == "origin") return Estimator::Origin;
    if (word == "mean") return Estimator::Mean;
    if (word == "intercept") return Estimator::Intercept;
    return std::nullopt;
}

// Gives the words EstimatorNamed reads, so the two must change together.
std::string EstimatorWord(Estimator estimator) {
    switch (estimator) {
        case Estimator::Mean: return "mean";
        case Estimator::Intercept: return "intercept";
        case Estimator::Origin: break;
    }
    return "origin";
}

std::string EstimatorTitle(Estimator estimator) {
    switch (estimator) {
        case Estimator::Mean: return "mean of the per-standard factors";
        case Estimator::Intercept: return "regression with intercept";
        case Estimator::Origin: break;
    }
    return "regression through the origin";
}

// Writes plain decimals, never an exponent. With 5 digits, 0.0123456 has magnitude -2 and gets 4 +
// 2 = 6 decimals: "0.012346". Digits before the decimal point are never dropped, so 123456 stays
// "123456".
std::string SignificantText(double value, int digits) {
    // The logarithm of 0 is minus infinity and cannot be converted to int, so zero and non-finite
    // values skip the digit count. Zero with 5 digits gives "0.0000".
    if (value == 0 || !std::isfinite(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", digits - 1, value);
        return text;
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    int decimals = digits - 1 - magnitude;
    if (decimals < 0) decimals = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // Rounding may carry into one more digit (9.99995 to 10.0000): keep the count of digits.
    if (decimals > 0 && std::fabs(std::strtod(text, nullptr)) >= std::pow(10.0, magnitude + 1))
        std::snprintf(text, sizeof text, "%.*f", decimals - 1, value);
    return text;
}

// The reading at 750 is subtracted as background. With a664 0.880, a750 0.004, a coefficient of
// 87.6 and a path of 1 cm this gives 0.876 * 1000 / 87.6 = 10 mg/L. Coefficient and path must not
// be 0.
double PrimaryConcentrationMgL(double a664, double a750, double coefficient, double pathCm) {
    return (a664 - a750) * 1000 / (coefficient * pathCm);
}

// Each absorbance is reduced by a750 first. The result only serves as a check on the primary
// concentration and does not enter F.
double TrichromaticMgL(double a664, double a647, double a630, double a750, double pathCm) {
    return (11.85 * (a664 - a750) - 1.54 * (a647 - a750) - 0.08 * (a630 - a750)) / pathCm;
}

CalibrationOutcome ComputeCalibration(const CalibrationSheet& sheet, const CalibrationRun& run,
                                      const CalibrationSettings& settings) {
    CalibrationOutcome outcome;
    outcome.error = BadInput(sheet, run);
    if (!outcome.error.empty()) return outcome;

    CalibrationResult c;
    c.estimator = settings.estimator;
    c.blank = *run.beginBlank;
    c.primaryMgL = PrimaryConcentrationMgL(*sheet.a664, *sheet.a750, sheet.coefficient, sheet.pathCm);
    if (sheet.a647 && sheet.a630) {
        c.trichromaticMgL = TrichromaticMgL(*sheet.a664, *sheet.a647, *sheet.a630, *sheet.a750, sheet.pathCm);
        c.trichromaticDifferencePercent = 100 * (*c.trichromaticMgL - c.primaryMgL) / c.primaryMgL;
        if (std::fabs(*c.trichromaticDifferencePercent) > kTrichromaticNotePercent)
            c.notes.push_back("the trichromatic check differs from the monochromatic concentration by " +
                              Number(*c.trichromaticDifferencePercent, 3) +
                              " %: the stock may be degraded or impure");
    }
    if (sheet.bandwidthNm && *sheet.bandwidthNm > kAdequateBandwidthNm)
        c.notes.push_back("a spectrophotometer bandwidth of " + SheetNumber(*sheet.bandwidthNm) +
                          " nm reads the primary standard low; 2 nm is adequate");
    // The standards are in ug/L, so the stock is brought to the same unit before it is diluted.
    const double primaryUgL = c.primaryMgL * 1000;

    // The end blank and the blank rows only add to the scatter used for the detection limit; the
    // begin blank alone is subtracted from the readings.
    c.blankReadings.push_back(*run.beginBlank);
    if (run.endBlank) c.blankReadings.push_back(*run.endBlank);
    for (const SheetStandard& s : sheet.standards) {
        // Rows count from 1, so row 3 is element 2. The check against the run's row count in
        // BadInput keeps the index below the end.
        const RunReading& reading = run.rows[static_cast<std::size_t>(s.row - 1)];
        if (s.blank) {
            if (reading.rb) c.blankReadings.push_back(*reading.rb);
            continue;
        }
        CalibrationPoint p;
        p.row = s.row;
        // A stock of 10 mg/L is 10000 ug/L, and a dilution of 1000 makes it 10 ug/L. A standard
        // without a dilution must carry a concentration.
        p.concentration = s.dilution ? primaryUgL / *s.dilution : *s.concentration;
        p.rb = reading.rb;
        p.ra = reading.ra;
        p.excluded = s.excluded;
        p.excludedTau = s.excludedTau;
        // A reason given in the sheet is kept; the automatic reasons only fill an empty one.
        if (!reading.rb || !reading.ra) {
            if (p.excluded.empty()) p.excluded = "no reading (skipped)";
        } else {
            p.db = *reading.rb - c.blank;
            p.da = *reading.ra - c.blank;
            if (p.db <= 0 && p.excluded.empty()) p.excluded = "Rb not above the blank";
            // Excluded points get their factor and tau as well, when the readings allow it, but
            // stay out of the fits.
            if (p.db > 0) p.factor = p.concentration / p.db;
            if (p.da > 0) p.tau = p.db / p.da;
            else if (p.excludedTau.empty()) p.excludedTau = "Ra not above the blank";
        }
        // An empty reason means the point is used. Leaving F also leaves tau, but a point dropped
        // from tau alone still counts for F.
        p.usedForF = p.excluded.empty();
        p.usedForTau = p.usedForF && p.excludedTau.empty() && p.tau;
        c.points.push_back(p);
    }

    // Holds pointers into c.points, so no point may be added while they are in use.
    std::vector<const CalibrationPoint*> used;
    std::vector<double> taus;
    for (const CalibrationPoint& p : c.points) {
        if (p.usedForF) used.push_back(&p);
        if (p.usedForTau) taus.push_back(*p.tau);
    }
    c.pointsForF = static_cast<int>(used.size());
    c.pointsForTau = static_cast<int>(taus.size());
    if (!used.empty()) {
        c.mean = FitMean(used);
        c.mean.r2 = UncenteredR2(used, c.mean.f);
        c.origin = FitOrigin(used);
        c.origin.r2 = UncenteredR2(used, c.origin.f);
        // Fitted whichever estimator is chosen, because the acceptance check below needs its r.
        if (const auto fit = FitIntercept(used, c.r)) c.intercept = *fit;
    }
    const Fit& chosen = c.estimator == Estimator::Mean        ? c.mean
                        : c.estimator == Estimator::Intercept ? c.intercept
                                                              : c.origin;
    c.f = chosen.f;
    if (!taus.empty()) {
        c.tau = Mean(taus);
        if (const auto sd = SampleSd(taus); sd && c.tau > 0) c.tauCvPercent = 100 * *sd / c.tau;
    }
    c.blankSd = SampleSd(c.blankReadings);
    // Three standard deviations of the blanks, turned into a concentration by F. With a deviation
    // of 0.02 and F 5 the extract limit is 0.3; 10 ml of extract from 500 ml of water makes that
    // 0.006 in the water.
    if (c.blankSd && static_cast<int>(c.blankReadings.size()) >= kDetectionLimitBlanks && c.f > 0) {
        c.detectionLimitExtract = 3 * *c.blankSd * c.f;
        c.detectionLimitWater = *c.detectionLimitExtract * settings.extractionMl / settings.filteredMl;
    } else {
        c.notes.push_back("detection limit not established: " + std::to_string(c.blankReadings.size()) +
                          " blank readings, " + std::to_string(kDetectionLimitBlanks) + " are needed");
    }

    c.configF = Number(c.f / kMilliLitresPerLitre);
    c.configTau = Number(c.tau);
    // Read back from the rounded text, so the recomputation below uses the very digits the
    // configuration would hold. Unreadable text becomes 0, and a tau of 0 skips the recomputation.
    const double configF = StrictNumber(c.configF).value_or(0);
    const double configTau = StrictNumber(c.configTau).value_or(0);
    for (CalibrationPoint& p : c.points) {
        if (p.usedForF) {
            // With F 5, a reading of 2.1 and no intercept, the fit gives 10.5 for a standard of
            // 10, a residual of +5 %.
            const double fitted = (c.estimator == Estimator::Intercept ? c.intercept.intercept : 0) + c.f * p.db;
            p.residualPercent = 100 * (fitted - p.concentration) / p.concentration;
        }
        if (!p.usedForF || configTau <= 1) continue;
        // A standard of pure chlorophyll a read as a sample whose extract is all of the water.
        PigmentInputs in;
        in.rb = *p.rb;
        in.ra = *p.ra;
        in.filteredVolume = settings.extractionMl;
        in.extractionVolume = settings.extractionMl;
        // Only the slope is passed on, even for the fit with intercept, so a large intercept shows
        // up as a deviation in the recomputed standards.
        in.doorFactor = configF;
        in.tau = configTau;
        in.blank = c.blank;
        const PigmentResults back = ComputePigments(in, true);
        if (back.chla == kNoResult) continue;
        p.roundTrip = back.chla;
        p.roundTripPercent = 100 * (back.chla - p.concentration) / p.concentration;
    }

    if (c.pointsForF < settings.minimumPoints)
        c.refusals.push_back(std::to_string(c.pointsForF) + (c.pointsForF == 1 ? " point remains" : " points remain") +
                             " for F; at least " + std::to_string(settings.minimumPoints) + " are needed");
    // A single point has no correlation to judge; the point count above deals with that case.
    if (c.pointsForF >= 2 && c.r < settings.minimumR)
        c.refusals.push_back("r = " + Number(c.r) + " is below " + SheetNumber(settings.minimumR));
    if (c.pointsForTau == 0)
        c.refusals.push_back("no point is left for tau");
    else if (c.tau <= 1)
        c.refusals.push_back("tau = " + Number(c.tau) + " is not above 1: k = tau / (tau - 1) is undefined");
    // Only points that also served tau are judged. The others keep their recomputed value in the
    // result but cannot cause a refusal.
    for (const CalibrationPoint& p : c.points) {
        if (!p.usedForTau || !p.roundTripPercent) continue;
        if (std::fabs(*p.roundTripPercent) > settings.roundTripPercent)
            c.refusals.push_back("row " + std::to_string(p.row) + " comes back from the pigment calculation as " +
                                 Number(*p.roundTrip) + " ug/L of " + Number(p.concentration) + " (" +
                                 Number(*p.roundTripPercent, 3) + " %), beyond " +
                                 SheetNumber(settings.roundTripPercent) + " %");
    }
    // Notes play no part here.
    c.acceptable = c.refusals.empty();
    outcome.result = std::move(c);
    return outcome;
}

}  // namespace tavo
