/*
 * Flattens one calibration into the record the cruise database keeps. Measured inputs are copied
 * from the sheet, fitted values from the result, and the cruise and run names pass through
 * StoredText. The points come from two places: the result's list, and the sheet's blank rows,
 * whose readings are looked up in the run. The verdict is worded by the same function the reports
 * use, and the accepted flag is the caller's.
 */
#include "calibration/CalibrationRecord.h"

#include <algorithm>

#include "calibration/CalibrationReport.h"
#include "cruisedb/StoredText.h"

namespace tavo {

CruiseCalibration CalibrationRecord(const std::string& cruise, const std::string& sheetFile,
                                    const CalibrationSheet& sheet, const CalibrationRun& run,
                                    const CalibrationResult& c, bool accepted) {
    CruiseCalibration r;
    // The database keeps the program's texts as UTF-8, as it does the stations' that name it.
    r.cruise = StoredText(cruise);
    r.procNumber = StoredText(run.procNumber);
    r.lineStation = StoredText(run.lineStation);
    r.fluorometer = StoredText(run.fluorometer);
    r.calibrationDate = sheet.date;
    r.runDate = run.runDate;
    r.sheetFile = sheetFile;
    r.a664 = sheet.a664;
    r.a750 = sheet.a750;
    r.a647 = sheet.a647;
    r.a630 = sheet.a630;
    r.pathCm = sheet.pathCm;
    r.coefficient = sheet.coefficient;
    r.bandwidthNm = sheet.bandwidthNm;
    r.primaryMgL = c.primaryMgL;
    r.trichromaticMgL = c.trichromaticMgL;
    r.blank = c.blank;
    r.estimator = EstimatorWord(c.estimator);
    r.fMean = c.mean.f;
    r.fOrigin = c.origin.f;
    r.fIntercept = c.intercept.f;
    r.interceptUgL = c.intercept.intercept;
    r.r2Mean = c.mean.r2;
    r.r2Origin = c.origin.r2;
    r.r2Intercept = c.intercept.r2;
    r.r = c.r;
    r.fUgL = c.f;
    r.tau = c.tau;
    r.tauCvPercent = c.tauCvPercent;
    r.pointsForF = c.pointsForF;
    r.pointsForTau = c.pointsForTau;
    r.blankSd = c.blankSd;
    r.detectionLimitUgL = c.detectionLimitExtract;
    // Parsed back from the configuration's own text, so the record holds these two with the
    // rounding that text has.
    r.configF = StrictNumber(c.configF);
    r.configTau = StrictNumber(c.configTau);
    r.verdict = CalibrationVerdict(c);
    r.acceptable = c.acceptable;
    r.accepted = accepted;
    for (const CalibrationPoint& p : c.points) {
        CruiseCalibrationPoint q;
        q.row = p.row;
        q.concentrationUgL = p.concentration;
        q.rb = p.rb;
        q.ra = p.ra;
        // A factor of 0 stands for no C / d, so the field is left unset.
        if (p.factor > 0) q.factor = p.factor;
        q.tau = p.tau;
        // The residual counts only for a point that took part in the fit.
        if (p.usedForF) q.residualPercent = p.residualPercent;
        q.roundTripUgL = p.roundTrip;
        q.usedForF = p.usedForF;
        q.usedForTau = p.usedForTau;
        q.excluded = p.excluded;
        q.excludedTau = p.excludedTau;
        r.points.push_back(q);
    }
    for (const SheetStandard& s : sheet.standards) {
        if (!s.blank) continue;
        // Rows count from 1 and the vector from 0, so row 3 is rows[2]; the row must exist in the
        // run.
        const RunReading& reading = run.rows[static_cast<std::size_t>(s.row - 1)];
        CruiseCalibrationPoint q;
        q.row = s.row;
        q.blank = true;
        q.rb = reading.rb;
        q.ra = reading.ra;
        r.points.push_back(q);
    }
    // Blanks were appended after the points; sorting puts them back in table order.
    std::sort(r.points.begin(), r.points.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    for (const RunStandard& s : run.standards) r.references.push_back({s.name, s.begin, s.end});
    return r;
}

}  // namespace tavo
