#include "cruisedb/CruiseCalibrations.h"

namespace tavo {
namespace {

constexpr const char* kColumns =
    "cruise, proc_number, line_station, fluorometer, calibration_date, run_date, sheet_file, a664, a750, "
    "a647, a630, path_cm, coefficient, bandwidth_nm, primary_mg_l, trichromatic_mg_l, blank, estimator, "
    "f_mean, f_origin, f_intercept, intercept_ug_l, r2_mean, r2_origin, r2_intercept, r, f_ug_l, tau, "
    "tau_cv_pct, points_f, points_tau, blank_sd, detection_limit_ug_l, config_f, config_tau, verdict, "
    "acceptable, accepted";
constexpr int kColumnCount = 38;
constexpr const char* kPointColumns =
    "\"row\", blank, concentration_ug_l, rb, ra, factor, tau, residual_pct, round_trip_ug_l, used_f, "
    "used_tau, excluded, excluded_tau";

std::optional<std::string> TextOrNull(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<double> IdOrNull(long long id) {
    if (id == 0) return std::nullopt;
    return static_cast<double>(id);
}

std::string Placeholders(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += (i > from ? ", ?" : "?") + std::to_string(i);
    return text;
}

// The calibration's values bound from ?start on, in the order of kColumns.
void BindCalibration(sql::Statement& s, const CruiseCalibration& c) {
    s.Next(c.cruise).Next(c.procNumber);
    for (const std::string* t : {&c.lineStation, &c.fluorometer, &c.calibrationDate, &c.runDate, &c.sheetFile})
        s.Next(TextOrNull(*t));
    for (const std::optional<double>* v : {&c.a664, &c.a750, &c.a647, &c.a630, &c.pathCm, &c.coefficient,
                                           &c.bandwidthNm, &c.primaryMgL, &c.trichromaticMgL, &c.blank})
        s.Next(*v);
    s.Next(TextOrNull(c.estimator));
    for (const std::optional<double>* v : {&c.fMean, &c.fOrigin, &c.fIntercept, &c.interceptUgL, &c.r2Mean,
                                           &c.r2Origin, &c.r2Intercept, &c.r, &c.fUgL, &c.tau, &c.tauCvPercent})
        s.Next(*v);
    s.Next(static_cast<long long>(c.pointsForF)).Next(static_cast<long long>(c.pointsForTau));
    s.Next(c.blankSd).Next(c.detectionLimitUgL).Next(c.configF).Next(c.configTau);
    s.Next(TextOrNull(c.verdict));
    s.Next(static_cast<long long>(c.acceptable)).Next(static_cast<long long>(c.accepted));
}

void InsertChildren(sql::Database& db, long long id, const CruiseCalibration& c) {
    sql::Statement point(db, std::string("INSERT INTO calibration_points (calibration_id, ") + kPointColumns +
                                 ") VALUES (" + Placeholders(1, 14) + ")");
    for (const CruiseCalibrationPoint& p : c.points) {
        point.Next(id).Next(static_cast<long long>(p.row)).Next(static_cast<long long>(p.blank));
        for (const std::optional<double>* v :
             {&p.concentrationUgL, &p.rb, &p.ra, &p.factor, &p.tau, &p.residualPercent, &p.roundTripUgL})
            point.Next(*v);
        point.Next(static_cast<long long>(p.usedForF)).Next(static_cast<long long>(p.usedForTau));
        point.Next(TextOrNull(p.excluded)).Next(TextOrNull(p.excludedTau));
        point.Run();
    }
    sql::Statement reference(
        db, "INSERT INTO calibration_references (calibration_id, standard, begin_value, end_value) "
            "VALUES (?1, ?2, ?3, ?4)");
    for (const CruiseCalibrationReference& r : c.references)
        reference.Next(id).Next(r.standard).Next(r.begin).Next(r.end).Run();
}

long long Store(sql::Database& db, const CruiseCalibration& c, std::optional<long long> givenId) {
    sql::Statement find(db, "SELECT id FROM calibrations WHERE cruise = ?1 AND proc_number = ?2");
    find.Bind(1, c.cruise).Bind(2, c.procNumber);
    std::optional<long long> id;
    if (find.Step()) id = find.Integer(0);
    find.Reset();
    if (id) {
        sql::Statement update(db, std::string("UPDATE calibrations SET (") + kColumns + ") = (" +
                                      Placeholders(1, kColumnCount) + ") WHERE id = ?" +
                                      std::to_string(kColumnCount + 1));
        BindCalibration(update, c);
        update.Next(*id).Run();
        sql::Statement dropPoints(db, "DELETE FROM calibration_points WHERE calibration_id = ?1");
        dropPoints.Bind(1, *id).Run();
        sql::Statement dropReferences(db, "DELETE FROM calibration_references WHERE calibration_id = ?1");
        dropReferences.Bind(1, *id).Run();
    } else {
        sql::Statement insert(db, std::string("INSERT INTO calibrations (id, ") + kColumns + ") VALUES (" +
                                      Placeholders(1, kColumnCount + 1) + ")");
        if (givenId)
            insert.Next(*givenId);
        else
            insert.Next(std::optional<double>());  // NULL: SQLite gives the next id
        BindCalibration(insert, c);
        insert.Run();
        id = db.LastInsertId();
    }
    InsertChildren(db, *id, c);
    return *id;
}

std::vector<CruiseCalibration> ReadAll(sql::Database& db) {
    std::vector<CruiseCalibration> list;
    sql::Statement head(db, std::string("SELECT id, ") + kColumns + " FROM calibrations ORDER BY id");
    sql::Statement points(db, std::string("SELECT ") + kPointColumns +
                                  " FROM calibration_points WHERE calibration_id = ?1 ORDER BY \"row\"");
    sql::Statement references(db,
                              "SELECT standard, begin_value, end_value FROM calibration_references "
                              "WHERE calibration_id = ?1 ORDER BY rowid");
    while (head.Step()) {
        CruiseCalibration c;
        int k = 0;
        c.id = head.Integer(k++);
        for (std::string* t : {&c.cruise, &c.procNumber, &c.lineStation, &c.fluorometer, &c.calibrationDate,
                               &c.runDate, &c.sheetFile})
            *t = head.Text(k++);
        for (std::optional<double>* v : {&c.a664, &c.a750, &c.a647, &c.a630, &c.pathCm, &c.coefficient,
                                         &c.bandwidthNm, &c.primaryMgL, &c.trichromaticMgL, &c.blank})
            *v = head.Real(k++);
        c.estimator = head.Text(k++);
        for (std::optional<double>* v : {&c.fMean, &c.fOrigin, &c.fIntercept, &c.interceptUgL, &c.r2Mean,
                                         &c.r2Origin, &c.r2Intercept, &c.r, &c.fUgL, &c.tau, &c.tauCvPercent})
            *v = head.Real(k++);
        c.pointsForF = static_cast<int>(head.Integer(k++));
        c.pointsForTau = static_cast<int>(head.Integer(k++));
        for (std::optional<double>* v : {&c.blankSd, &c.detectionLimitUgL, &c.configF, &c.configTau})
            *v = head.Real(k++);
        c.verdict = head.Text(k++);
        c.acceptable = head.Integer(k++) != 0;
        c.accepted = head.Integer(k++) != 0;
        points.Bind(1, c.id);
        while (points.Step()) {
            CruiseCalibrationPoint p;
            int j = 0;
            p.row = static_cast<int>(points.Integer(j++));
            p.blank = points.Integer(j++) != 0;
            for (std::optional<double>* v :
                 {&p.concentrationUgL, &p.rb, &p.ra, &p.factor, &p.tau, &p.residualPercent, &p.roundTripUgL})
                *v = points.Real(j++);
            p.usedForF = points.Integer(j++) != 0;
            p.usedForTau = points.Integer(j++) != 0;
            p.excluded = points.Text(j++);
            p.excludedTau = points.Text(j++);
            c.points.push_back(std::move(p));
        }
        points.Reset();
        references.Bind(1, c.id);
        while (references.Step())
            c.references.push_back({references.Text(0), references.Real(1), references.Real(2)});
        references.Reset();
        list.push_back(std::move(c));
    }
    return list;
}

}  // namespace

long long WriteCruiseCalibration(sql::Database& db, const CruiseCalibration& calibration) {
    sql::Transaction transaction(db);
    const long long id = Store(db, calibration, std::nullopt);
    transaction.Commit();
    return id;
}

std::vector<CruiseCalibration> ReadCruiseCalibrations(sql::Database& db) {
    return ReadAll(db);
}

void CopyCruiseCalibrations(sql::Database& from, sql::Database& to) {
    const std::vector<CruiseCalibration> list = ReadAll(from);
    sql::Transaction transaction(to);
    for (const CruiseCalibration& c : list) Store(to, c, c.id);
    transaction.Commit();
}

void WriteFinalValues(sql::Database& db, const std::vector<FinalStation>& stations) {
    sql::Transaction transaction(db);
    sql::Statement station(db,
                           "UPDATE stations SET final_f = ?3, final_tau = ?4, final_method = ?5, "
                           "pre_calibration_id = ?6, post_calibration_id = ?7 WHERE cruise = ?1 AND proc_number = ?2");
    sql::Statement sample(db,
                          "UPDATE sample_rows SET final_chla_ug_l = ?3, final_phaeo_ug_l = ?4 WHERE \"row\" = ?2 AND "
                          "station_id = ?1");
    sql::Statement find(db, "SELECT id FROM stations WHERE cruise = ?1 AND proc_number = ?2");
    for (const FinalStation& s : stations) {
        station.Next(s.cruise).Next(s.procNumber).Next(std::optional<double>(s.f)).Next(std::optional<double>(s.tau));
        station.Next(s.method).Next(IdOrNull(s.preCalibration)).Next(IdOrNull(s.postCalibration)).Run();
        find.Bind(1, s.cruise).Bind(2, s.procNumber);
        if (!find.Step()) {
            find.Reset();
            continue;
        }
        const long long id = find.Integer(0);
        find.Reset();
        for (const FinalSample& r : s.samples)
            sample.Next(id).Next(static_cast<long long>(r.row)).Next(r.chlaUgL).Next(r.phaeoUgL).Run();
    }
    transaction.Commit();
}

std::vector<FinalValueRow> ReadFinalValues(sql::Database& db) {
    std::vector<FinalValueRow> rows;
    sql::Statement read(db,
                        "SELECT s.proc_number, s.\"cast\", r.\"row\", r.vial, r.bottle, r.final_chla_ug_l, "
                        "r.final_phaeo_ug_l FROM sample_rows r JOIN stations s ON s.id = r.station_id "
                        "ORDER BY s.proc_number, r.\"row\"");
    while (read.Step())
        rows.push_back({read.Text(0), static_cast<int>(read.Integer(1)), static_cast<int>(read.Integer(2)),
                        read.Text(3), read.Text(4), read.Real(5), read.Real(6)});
    return rows;
}

std::optional<FinalCalibrations> ReadFinalCalibrations(sql::Database& db, const std::string& cruise) {
    if (!sql::HasColumn(db, "stations", "post_calibration_id")) return std::nullopt;  // never finalized
    sql::Statement last(db,
                        "SELECT pre_calibration_id, post_calibration_id, final_method FROM stations WHERE cruise = ?1 "
                        "AND final_f IS NOT NULL AND pre_calibration_id IS NOT NULL AND post_calibration_id IS NOT "
                        "NULL ORDER BY revision DESC LIMIT 1");
    last.Bind(1, cruise);
    if (!last.Step()) return std::nullopt;
    const long long pre = last.Integer(0), post = last.Integer(1);
    FinalCalibrations finals;
    finals.method = last.Text(2);
    int found = 0;
    for (CruiseCalibration& c : ReadAll(db)) {
        if (c.id == pre) finals.pre = c, ++found;
        if (c.id == post) finals.post = std::move(c), ++found;
    }
    if (found < 2) return std::nullopt;
    return finals;
}

}  // namespace tavo
