#include "cruisedb/QualitySchema.h"

#include <map>
#include <string>
#include <utility>

#include "cruisedb/CruiseDetectionLimit.h"
#include "quality/CruiseQuality.h"

namespace tavo {
namespace {

constexpr const char* kQualityTables = R"sql(
CREATE TABLE IF NOT EXISTS solid_standards (
    station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE CASCADE,
    standard TEXT NOT NULL,
    value REAL,
    end_value REAL,
    PRIMARY KEY (station_id, standard)
);
CREATE TABLE IF NOT EXISTS quality_settings (
    name TEXT PRIMARY KEY,
    value REAL,
    meaning TEXT
);
CREATE TABLE IF NOT EXISTS standard_references (
    cruise TEXT NOT NULL,
    standard TEXT NOT NULL,
    reference REAL,
    sigma REAL,
    stations INTEGER,
    source TEXT,
    PRIMARY KEY (cruise, standard)
);
CREATE TABLE IF NOT EXISTS quality_notes (
    cruise TEXT NOT NULL,
    name TEXT NOT NULL,
    value INTEGER,
    PRIMARY KEY (cruise, name)
);
CREATE TABLE IF NOT EXISTS standard_checks (
    station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE CASCADE,
    standard TEXT NOT NULL,
    value REAL,
    end_value REAL,
    deviation_pct REAL,
    end_deviation_pct REAL,
    state TEXT,
    PRIMARY KEY (station_id, standard)
);
CREATE TABLE IF NOT EXISTS replicate_checks (
    station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE CASCADE,
    depth_m REAL NOT NULL,
    n INTEGER,
    chla_mean REAL, chla_sd REAL, chla_cv_pct REAL, chla_rpd_pct REAL,
    phaeo_mean REAL, phaeo_sd REAL, phaeo_cv_pct REAL, phaeo_rpd_pct REAL,
    limit_applied TEXT,
    verdict TEXT,
    note TEXT,
    detection_limit_ug_l REAL,
    PRIMARY KEY (station_id, depth_m)
);
CREATE TABLE IF NOT EXISTS session_check_rows (
    station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE CASCADE,
    "check" TEXT NOT NULL,
    detail TEXT,
    PRIMARY KEY (station_id, "check")
);
)sql";

constexpr const char* kDropViews = R"sql(
DROP VIEW IF EXISTS standards;
DROP VIEW IF EXISTS replicates;
DROP VIEW IF EXISTS session_checks;
)sql";

// Made anew at every open, so that a database always shows the views of the program that opened it.
constexpr const char* kQualityViews = R"sql(
CREATE VIEW standards AS
SELECT s.proc_number, c.standard, c.value, c.end_value, s.read_time, r.reference, c.deviation_pct,
       c.state, c.end_deviation_pct, r.sigma, r.source AS reference_source, s.cruise, s."cast",
       s.line_station
FROM standard_checks c JOIN stations s ON s.id = c.station_id
LEFT JOIN standard_references r ON r.cruise = s.cruise AND r.standard = c.standard AND r.reference IS NOT NULL;
CREATE VIEW replicates AS
SELECT s.proc_number, c.depth_m, c.n, c.chla_mean, c.chla_sd, c.chla_cv_pct, c.chla_rpd_pct,
       c.phaeo_mean, c.phaeo_sd, c.phaeo_cv_pct, c.phaeo_rpd_pct, c.limit_applied, c.verdict, c.note,
       s.cruise, s."cast", s.line_station, c.detection_limit_ug_l
FROM replicate_checks c JOIN stations s ON s.id = c.station_id;
CREATE VIEW session_checks AS
SELECT s.proc_number, c."check", c.detail, s.read_time, s.cruise, s."cast", s.line_station
FROM session_check_rows c JOIN stations s ON s.id = c.station_id;
)sql";

struct SettingRow {
    const char* name;
    double QualitySettings::*member;
    const char* meaning;
};

const std::vector<SettingRow>& SettingRows() {
    static const std::vector<SettingRow> rows = {
        {"band_pct", &QualitySettings::bandPct, "a standard beyond this percent of its reference needs action (0: off)"},
        {"cv_limit_pct", &QualitySettings::cvLimitPct, "replicates above the detection-limit switch: largest CV"},
        {"detection_limit_ug_l", &QualitySettings::detectionLimitUgL, "detection limit of chlorophyll a in water, until an accepted calibration establishes one"},
        {"lod_multiple", &QualitySettings::lodMultiple, "the CV limit applies above this multiple of the detection limit"},
        {"difference_limit_ug_l", &QualitySettings::differenceLimitUgL,
         "replicates at or below the switch: largest difference of chlorophyll a"},
        {"acid_ratio_below", &QualitySettings::acidRatioBelow, "acid check: a sample Rb/Ra below this counts"},
        {"acid_share", &QualitySettings::acidShare, "acid check: this share of a station's samples below"},
        {"blank_change_limit", &QualitySettings::blankChangeLimit,
         "end blank against begin blank, in reading units"},
    };
    return rows;
}

bool HasObject(sql::Database& db, const char* name) {
    sql::Statement find(db, "SELECT 1 FROM sqlite_master WHERE name = ?1");
    find.Bind(1, name);
    return find.Step();
}

bool HasColumn(sql::Database& db, const char* table, const char* column) {
    sql::Statement columns(db, (std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?1").c_str());
    columns.Bind(1, column);
    return columns.Step();
}

// The stored checks are made anew at every write: a table of an older shape is dropped and made
// again (true: the checks are to be judged again).
bool DropOlderQualityTables(sql::Database& db) {
    bool dropped = false;
    for (const auto& [table, column] : {std::pair{"standard_references", "cruise"}, std::pair{"quality_notes", "cruise"},
                                        std::pair{"replicate_checks", "detection_limit_ug_l"}})
        if (HasObject(db, table) && !HasColumn(db, table, column)) {
            db.Execute((std::string("DROP TABLE ") + table).c_str());
            dropped = true;
        }
    return dropped;
}

// The standards as the cruise's first accepted calibration run read them: its blank, its solid
// standards ("Low Standard", "High Standard"), its copros ("Copro 3-1"), and its top standard's Rb,
// by the names the checks give them ("blank", "low", "high", "3-1", "top"). A box never read (0)
// gives no reference.
std::map<std::string, CalibrationReading> CalibrationReadings(sql::Database& db, const std::string& cruise) {
    std::map<std::string, CalibrationReading> readings;
    if (!HasObject(db, "calibrations") || !HasObject(db, "calibration_references")) return readings;
    sql::Statement first(db, "SELECT id, blank FROM calibrations WHERE cruise = ?1 AND accepted = 1 "
                             "ORDER BY COALESCE(run_date, calibration_date), id LIMIT 1");
    first.Bind(1, cruise);
    if (!first.Step()) return readings;
    const long long id = first.Integer(0);
    if (const std::optional<double> blank = first.Real(1); blank && *blank > 0) readings["blank"] = {*blank, std::nullopt};
    sql::Statement rows(db,
                        "SELECT CASE standard WHEN 'Low Standard' THEN 'low' WHEN 'High Standard' THEN 'high' "
                        "ELSE trim(CASE WHEN standard LIKE 'Copro %' THEN substr(standard, 7) ELSE standard END) "
                        "END, begin_value FROM calibration_references WHERE calibration_id = ?1 AND "
                        "begin_value > 0");
    rows.Bind(1, id);
    while (rows.Step()) readings[rows.Text(0)] = {*rows.Real(1), std::nullopt};
    sql::Statement top(db, "SELECT max(rb) FROM calibration_points WHERE calibration_id = ?1 AND blank = 0 AND "
                           "used_f = 1");
    top.Bind(1, id);
    if (top.Step())
        if (const std::optional<double> rb = top.Real(0)) readings["top"] = {*rb, std::nullopt};
    return readings;
}

std::vector<QualityStation> StationsOf(sql::Database& db, const std::string& cruise) {
    std::vector<QualityStation> stations;
    std::map<long long, std::size_t> at;
    // A further cast of a table shares the first cast's standards: they are judged once.
    const bool marked = HasColumn(db, "stations", "lab_run");
    sql::Statement head(db, std::string("SELECT id, proc_number, \"cast\", line_station, begin_blank, end_blank, "
                                        "low_copro_id, low_copro_begin, low_copro_end, high_copro_id, "
                                        "high_copro_begin, high_copro_end, ") +
                                (marked ? "lab_run" : "NULL") +
                                " FROM stations WHERE cruise = ?1 ORDER BY proc_number, \"cast\"");
    head.Bind(1, cruise);
    while (head.Step()) {
        QualityStation s;
        s.key = head.Integer(0);
        s.procNumber = head.Text(1);
        s.labOrCal = head.IsNull(12) ? IsLabOrCalName(head.Text(3)) : head.Integer(12) != 0;
        if (head.Integer(2) <= 1) {
            s.standards.push_back({"blank", head.Real(4), head.Real(5)});
            for (const int c : {6, 9})
                if (!head.Text(c).empty()) s.standards.push_back({head.Text(c), head.Real(c + 1), head.Real(c + 2)});
        }
        at[s.key] = stations.size();
        stations.push_back(std::move(s));
    }
    sql::Statement solid(db, "SELECT d.station_id, d.standard, d.value, d.end_value FROM solid_standards d "
                             "JOIN stations s ON s.id = d.station_id WHERE s.cruise = ?1 ORDER BY d.standard");
    solid.Bind(1, cruise);
    while (solid.Step())
        if (const auto found = at.find(solid.Integer(0)); found != at.end())
            stations[found->second].standards.push_back({solid.Text(1), solid.Real(2), solid.Real(3)});
    sql::Statement samples(db, "SELECT r.station_id, r.depth_m, r.chla_ug_l, r.phaeo_ug_l, r.acid_ratio, r.rb, "
                               "r.filtered_ml, r.extract_ml FROM sample_rows r JOIN stations s ON s.id = r.station_id "
                               "WHERE s.cruise = ?1 ORDER BY r.station_id, r.\"row\"");
    samples.Bind(1, cruise);
    while (samples.Step())
        if (const auto found = at.find(samples.Integer(0)); found != at.end())
            stations[found->second].samples.push_back({samples.Real(1), samples.Real(2), samples.Real(3),
                                                       samples.Real(4), samples.Real(5), samples.Real(6),
                                                       samples.Real(7)});
    return stations;
}

}  // namespace

void ApplyQualitySchema(sql::Database& db) {
    sql::Transaction transaction(db);
    db.Execute(kDropViews);
    const bool judgeAgain = DropOlderQualityTables(db);
    db.Execute(kQualityTables);
    const QualitySettings defaults;
    sql::Statement seed(db, "INSERT OR IGNORE INTO quality_settings (name, value, meaning) VALUES (?1, ?2, ?3)");
    seed.Bind(1, "reference_stations")
        .Bind(2, std::optional<double>(defaults.referenceStations))
        .Bind(3, "the first k stations give a standard's reference when no calibration does")
        .Run();
    seed.Bind(1, "acid_min_samples")
        .Bind(2, std::optional<double>(defaults.acidMinSamples))
        .Bind(3, "acid check: at least this many samples")
        .Run();
    seed.Bind(1, "top_standard_reading").BindNull(2).Bind(3, "above range: the top standard's reading when no calibration gives it").Run();
    for (const SettingRow& row : SettingRows())
        seed.Bind(1, row.name).Bind(2, std::optional<double>(defaults.*row.member)).Bind(3, row.meaning).Run();
    db.Execute(kQualityViews);
    if (judgeAgain) RefreshQualityChecks(db);
    transaction.Commit();
}

QualitySettings ReadQualitySettings(sql::Database& db) {
    QualitySettings settings;
    sql::Statement rows(db, "SELECT name, value FROM quality_settings");
    while (rows.Step()) {
        const std::string name = rows.Text(0);
        const std::optional<double> value = rows.Real(1);
        if (name == "top_standard_reading") settings.topStandardReading = value;
        if (!value) continue;
        if (name == "reference_stations" && *value >= 1) settings.referenceStations = static_cast<int>(*value);
        if (name == "acid_min_samples" && *value >= 1) settings.acidMinSamples = static_cast<int>(*value);
        for (const SettingRow& row : SettingRows())
            if (name == row.name) settings.*row.member = *value;
    }
    return settings;
}

void RefreshQualityChecks(sql::Database& db, const std::string& cruise) {
    const QualitySettings settings = ReadQualitySettings(db);
    const CruiseQuality quality = CheckCruise(StationsOf(db, cruise), settings, CalibrationReadings(db, cruise),
                                              CalibrationDetectionLimit(db, cruise));
    // The order of the judgements, so a reader without a cruise takes the one written last.
    long long judged = 1;
    {
        sql::Statement last(db, "SELECT COALESCE(MAX(value), 0) + 1 FROM quality_notes WHERE name = 'judged'");
        if (last.Step()) judged = last.Integer(0);
    }
    for (const char* drop :
         {"DELETE FROM quality_notes WHERE cruise = ?1", "DELETE FROM standard_references WHERE cruise = ?1",
          "DELETE FROM standard_checks WHERE station_id IN (SELECT id FROM stations WHERE cruise = ?1)",
          "DELETE FROM replicate_checks WHERE station_id IN (SELECT id FROM stations WHERE cruise = ?1)",
          "DELETE FROM session_check_rows WHERE station_id IN (SELECT id FROM stations WHERE cruise = ?1)"}) {
        sql::Statement remove(db, drop);
        remove.Bind(1, cruise).Run();
    }
    sql::Statement note(db, "INSERT INTO quality_notes VALUES (?1, ?2, ?3)");
    note.Next(cruise).Next("lab_or_cal_left_out").Next(static_cast<long long>(quality.labOrCalLeftOut)).Run();
    note.Next(cruise).Next("above_range_checked").Next(static_cast<long long>(quality.aboveRangeChecked)).Run();
    note.Next(cruise).Next("judged").Next(judged).Run();
    sql::Statement reference(db, "INSERT INTO standard_references VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const auto& [name, r] : quality.references)
        reference.Next(cruise).Next(name).Next(r.value).Next(r.sigma).Next(static_cast<long long>(r.stations))
            .Next(r.source.empty() ? std::optional<std::string>() : r.source).Run();
    sql::Statement standard(db, "INSERT INTO standard_checks VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const StandardCheck& c : quality.standards)
        standard.Next(c.key).Next(c.standard).Next(c.value).Next(c.endValue).Next(c.deviationPct)
            .Next(c.endDeviationPct)
            .Next(c.state ? std::optional<std::string>(StateWord(*c.state)) : std::nullopt).Run();
    sql::Statement replicate(db, "INSERT INTO replicate_checks VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, "
                                 "?11, ?12, ?13, ?14, ?15)");
    for (const ReplicateCheck& c : quality.replicates) {
        const ReplicateJudgement& j = c.judgement;
        replicate.Next(c.key).Next(std::optional(c.depthM)).Next(static_cast<long long>(j.chla.n));
        for (const SpreadOf* spread : {&j.chla, &j.phaeo})
            replicate.Next(spread->mean).Next(spread->sd).Next(spread->cvPct).Next(spread->rpdPct);
        replicate.Next(j.limitApplied).Next(std::string(VerdictWord(j.verdict)))
            .Next(j.note.empty() ? std::optional<std::string>() : j.note)
            .Next(std::optional(c.detectionLimitUgL)).Run();
    }
    sql::Statement session(db, "INSERT OR REPLACE INTO session_check_rows VALUES (?1, ?2, ?3)");
    for (const SessionCheck& c : quality.sessions)
        session.Next(c.key).Next(std::string(SessionCheckWord(c.kind))).Next(c.detail).Run();
}

void RefreshQualityChecks(sql::Database& db) {
    // What is left of cruises that have no stations any more goes.
    db.Execute("DELETE FROM quality_notes WHERE cruise NOT IN (SELECT cruise FROM stations); "
               "DELETE FROM standard_references WHERE cruise NOT IN (SELECT cruise FROM stations)");
    std::vector<std::string> cruises;
    sql::Statement all(db, "SELECT DISTINCT cruise FROM stations ORDER BY cruise");
    while (all.Step()) cruises.push_back(all.Text(0));
    for (const std::string& cruise : cruises) RefreshQualityChecks(db, cruise);
}

}  // namespace tavo
