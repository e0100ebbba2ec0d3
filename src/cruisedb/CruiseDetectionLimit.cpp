/*
 * Combines two queries on one read-only connection: the limit in extract comes from the
 * calibrations, the largest volume ratio from the samples, and their product is the limit in
 * water. Missing data gives an empty result with why untouched, while a database error also fills
 * why.
 */
#include "cruisedb/CruiseDetectionLimit.h"

#include "common/Text.h"
#include "cruisedb/StoredText.h"

namespace tavo {

std::optional<double> CalibrationDetectionLimit(sql::Database& db, const std::string& cruise) {
    // A database without this table simply has no limit; preparing the query there would fail
    // instead.
    if (!sql::HasObject(db, "calibrations")) return std::nullopt;
    sql::Statement limit(db, "SELECT detection_limit_ug_l FROM calibrations WHERE cruise = ?1 AND accepted = 1 "
                             "AND detection_limit_ug_l > 0 ORDER BY COALESCE(run_date, calibration_date), id LIMIT 1");
    limit.Bind(1, cruise);
    return limit.Step() ? limit.Real(0) : std::nullopt;
}

std::optional<double> CruiseDetectionLimitInWater(const std::filesystem::path& file, std::string_view cruise,
                                                  std::string* why) {
    try {
        sql::Database db(file, sql::Database::Mode::ReadOnly);
        db.Execute("PRAGMA busy_timeout = 1000");
        const std::string stored = StoredText(Trim(std::string(cruise)));
        const std::optional<double> extract = CalibrationDetectionLimit(db, stored);
        if (!extract) return std::nullopt;
        // With 10 ml of extract, 250 ml filtered gives 0.04 and 100 ml gives 0.1; the larger turns
        // 0.05 into 0.005.
        sql::Statement ratio(db, "SELECT MAX(r.extract_ml / r.filtered_ml) FROM sample_rows r "
                                 "JOIN stations s ON s.id = r.station_id WHERE s.cruise = ?1 AND s.lab_run = 0 "
                                 "AND r.extract_ml > 0 AND r.filtered_ml > 0");
        ratio.Bind(1, stored);
        if (!ratio.Step()) return std::nullopt;
        // MAX over no rows still yields one row, holding NULL, so the missing ratio shows up here.
        const std::optional<double> largest = ratio.Real(0);
        if (!largest) return std::nullopt;
        return *extract * *largest;
    } catch (const sql::Error& error) {
        if (why) *why = error.what();
        return std::nullopt;
    }
}

}  // namespace tavo
