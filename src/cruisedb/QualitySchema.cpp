/*
 * Keeps the stored quality judgements of each cruise in step with its stations, samples and
 * calibration. ApplyQualitySchema prepares tables, default settings and views in a transaction of
 * its own; the other writing functions leave the transaction to their caller. A judgement collects
 * its inputs in a Judging, loads the stations with StationsOf, has them checked and stores the
 * outcome through InsertChecks. A text of the settings and calibration, stored as the cruise's
 * basis, helps decide whether JudgeWrittenStations may keep the stored references and judge only
 * the written stations, or must judge the whole cruise again.
 */
#include "cruisedb/QualitySchema.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "cruisedb/CruiseDetectionLimit.h"
#include "quality/CruiseQuality.h"

namespace tavo {
namespace {

// IF NOT EXISTS leaves a table that is already there as it is, whatever its columns. The column
// order matters too: the inserts into the check, note, basis and reference tables name no columns
// and bind by position.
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
    period_end TEXT,
    PRIMARY KEY (cruise, standard)
);
CREATE TABLE IF NOT EXISTS quality_basis (
    cruise TEXT PRIMARY KEY,
    basis TEXT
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

// Ties a row of quality_settings to a member of QualitySettings through a pointer to member, so
// that seeding, reading and the basis text can all walk one list.
struct SettingRow {
    const char* name;
    double QualitySettings::*member;
    const char* meaning;
};

// The settings that are plain doubles. A row added here is seeded, read and made part of the basis
// without further code; reference_stations, acid_min_samples and top_standard_reading have other
// types and are handled by name in each of those places. The order of the rows enters the basis
// text, so changing it makes the next write judge the whole cruise.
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

// The stored checks are made anew at every write: a table of an older shape is dropped and made
// again (true: the checks are to be judged again).
bool DropOlderQualityTables(sql::Database& db) {
    bool dropped = false;
    // Each pair names a table and a column its present shape must have. standard_references is
    // listed twice because either column may be lacking: one with cruise but no period_end goes at
    // the second pair, and one dropped at the first is no longer found at the second. Only tables
    // a judgement fills again are listed; quality_settings and solid_standards, which a judgement
    // reads, are not.
    for (const auto& [table, column] : {std::pair{"standard_references", "cruise"},
                                        std::pair{"standard_references", "period_end"}, std::pair{"quality_notes", "cruise"},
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
    // A database without these tables has no calibration to offer, and the empty map says so.
    if (!HasObject(db, "calibrations") || !HasObject(db, "calibration_references")) return readings;
    // The earliest accepted run counts, by its run date or, where that is NULL, its calibration
    // date. The id settles equal dates, so that repeated judgements pick the same run.
    sql::Statement first(db, "SELECT id, blank FROM calibrations WHERE cruise = ?1 AND accepted = 1 "
                             "ORDER BY COALESCE(run_date, calibration_date), id LIMIT 1");
    first.Bind(1, cruise);
    if (!first.Step()) return readings;
    const long long id = first.Integer(0);
    // One run gives a value but no spread, so sigma stays empty here and for the readings below.
    if (const std::optional<double> blank = first.Real(1); blank && *blank > 0) readings["blank"] = {*blank, std::nullopt};
    // "Copro " is six characters long, so substr from position 7 turns "Copro 3-1" into "3-1", the
    // form in which the station's copro ids are compared. The condition begin_value > 0 also
    // leaves out NULL, which is why the value can be dereferenced without a test.
    sql::Statement rows(db,
                        "SELECT CASE standard WHEN 'Low Standard' THEN 'low' WHEN 'High Standard' THEN 'high' "
                        "ELSE trim(CASE WHEN standard LIKE 'Copro %' THEN substr(standard, 7) ELSE standard END) "
                        "END, begin_value FROM calibration_references WHERE calibration_id = ?1 AND "
                        "begin_value > 0");
    rows.Bind(1, id);
    while (rows.Step()) readings[rows.Text(0)] = {*rows.Real(1), std::nullopt};
    // An aggregate without GROUP BY returns one row even when no point matches, with NULL as its
    // value; hence the second test, on the value itself, after Step.
    sql::Statement top(db, "SELECT max(rb) FROM calibration_points WHERE calibration_id = ?1 AND blank = 0 AND "
                           "used_f = 1");
    top.Bind(1, id);
    if (top.Step())
        if (const std::optional<double> rb = top.Real(0)) readings["top"] = {*rb, std::nullopt};
    return readings;
}

// The cruise's stations, or only those of one processing number.
std::vector<QualityStation> StationsOf(sql::Database& db, const std::string& cruise,
                                       const std::string* procNumber = nullptr) {
    // ?2 stands in the SQL only when a processing number is given, so each query below binds it
    // under the same condition.
    const std::string only = procNumber ? " AND s.proc_number = ?2" : "";
    // One station's rows found by its id, not by going through the cruise's.
    const std::string ofStations = procNumber ? "station_id IN (SELECT id FROM stations WHERE cruise = ?1 AND "
                                                "proc_number = ?2)"
                                              : "s.cruise = ?1";
    std::vector<QualityStation> stations;
    // Maps a station's id to its index in the vector. An index stays valid while the vector grows,
    // where a pointer would not.
    std::map<long long, std::size_t> at;
    // A further cast of a table shares the first cast's standards: they are judged once.
    const bool marked = HasColumn(db, "stations", "lab_run");
    // Where the stations table has no lab_run column, NULL is selected in its place, so column 12
    // exists either way.
    sql::Statement head(db, std::string("SELECT id, proc_number, \"cast\", line_station, begin_blank, end_blank, "
                                        "low_copro_id, low_copro_begin, low_copro_end, high_copro_id, "
                                        "high_copro_begin, high_copro_end, ") +
                                (marked ? "lab_run" : "NULL") +
                                " FROM stations s WHERE cruise = ?1" + only + " ORDER BY proc_number, \"cast\"");
    head.Bind(1, cruise);
    if (procNumber) head.Bind(2, *procNumber);
    while (head.Step()) {
        QualityStation s;
        s.key = head.Integer(0);
        s.procNumber = head.Text(1);
        // A NULL flag leaves the decision to the station's name; a stored flag wins over the name,
        // also when it is 0.
        s.labOrCal = head.IsNull(12) ? IsLabOrCalName(head.Text(3)) : head.Integer(12) != 0;
        if (head.Integer(2) <= 1) {
            s.standards.push_back({"blank", head.Real(4), head.Real(5)});
            // 6 and 9 are the columns of the two copro ids, each followed by its begin and end
            // reading. An empty id means that no copro was noted there, and it adds no standard.
            for (const int c : {6, 9})
                if (!head.Text(c).empty()) s.standards.push_back({head.Text(c), head.Real(c + 1), head.Real(c + 2)});
        }
        // Taken before the push, size() is the index the station is about to get.
        at[s.key] = stations.size();
        stations.push_back(std::move(s));
    }
    // These readings are added behind the blank and copros from the head query. Standards are
    // matched by name, so "low" and "high" here must be spelled as CalibrationReadings spells
    // them.
    sql::Statement solid(db, "SELECT d.station_id, d.standard, d.value, d.end_value FROM solid_standards d "
                             "JOIN stations s ON s.id = d.station_id WHERE " + ofStations +
                                 " ORDER BY d.standard");
    solid.Bind(1, cruise);
    if (procNumber) solid.Bind(2, *procNumber);
    while (solid.Step())
        if (const auto found = at.find(solid.Integer(0)); found != at.end())
            stations[found->second].standards.push_back({solid.Text(1), solid.Real(2), solid.Real(3)});
    // Columns 1 to 7 fill a sample by position, so this list and the members of the sample type
    // must keep the same order.
    sql::Statement samples(db, "SELECT r.station_id, r.depth_m, r.chla_ug_l, r.phaeo_ug_l, r.acid_ratio, r.rb, "
                               "r.filtered_ml, r.extract_ml FROM sample_rows r JOIN stations s ON s.id = r.station_id "
                               "WHERE " + ofStations + " ORDER BY r.station_id, r.\"row\"");
    samples.Bind(1, cruise);
    if (procNumber) samples.Bind(2, *procNumber);
    while (samples.Step())
        if (const auto found = at.find(samples.Integer(0)); found != at.end())
            stations[found->second].samples.push_back({samples.Real(1), samples.Real(2), samples.Real(3),
                                                       samples.Real(4), samples.Real(5), samples.Real(6),
                                                       samples.Real(7)});
    return stations;
}

}  // namespace

void ApplyQualitySchema(sql::Database& db) {
    // The whole setup is one transaction, so nothing of it is kept unless the last step is
    // reached; a half-converted schema would otherwise stay in the file.
    sql::Transaction transaction(db);
    // CREATE VIEW below has no IF NOT EXISTS and would fail on a view still present.
    db.Execute(kDropViews);
    // Must come before the tables are created, since IF NOT EXISTS would otherwise keep the older
    // shape.
    const bool judgeAgain = DropOlderQualityTables(db);
    db.Execute(kQualityTables);
    const QualitySettings defaults;
    // OR IGNORE adds only the rows that are missing: a value the analyst has changed survives each
    // open, and so does the meaning text already stored beside it.
    sql::Statement seed(db, "INSERT OR IGNORE INTO quality_settings (name, value, meaning) VALUES (?1, ?2, ?3)");
    seed.Bind(1, "reference_stations")
        .Bind(2, std::optional<double>(defaults.referenceStations))
        .Bind(3, "the first k stations give a standard's reference when no calibration does")
        .Run();
    seed.Bind(1, "acid_min_samples")
        .Bind(2, std::optional<double>(defaults.acidMinSamples))
        .Bind(3, "acid check: at least this many samples")
        .Run();
    // Seeded with NULL, so the row is there to be filled in while still counting as no reading
    // given.
    seed.Bind(1, "top_standard_reading").BindNull(2).Bind(3, "above range: the top standard's reading when no calibration gives it").Run();
    for (const SettingRow& row : SettingRows())
        seed.Bind(1, row.name).Bind(2, std::optional<double>(defaults.*row.member)).Bind(3, row.meaning).Run();
    db.Execute(kQualityViews);
    // Comes last because judging reads the settings just seeded and fills the tables just made.
    // When nothing was dropped, the stored checks stand and opening costs no judgement.
    if (judgeAgain) RefreshQualityChecks(db);
    transaction.Commit();
}

QualitySettings ReadQualitySettings(sql::Database& db) {
    QualitySettings settings;
    sql::Statement rows(db, "SELECT name, value FROM quality_settings");
    while (rows.Step()) {
        const std::string name = rows.Text(0);
        const std::optional<double> value = rows.Real(1);
        // Assigned before the NULL test because NULL is a meaningful value for this setting: no
        // reading given. For the others NULL keeps the default.
        if (name == "top_standard_reading") settings.topStandardReading = value;
        if (!value) continue;
        // A count below 1 is ignored and the default stays; a fraction is cut off, so 3.7 gives 3.
        if (name == "reference_stations" && *value >= 1) settings.referenceStations = static_cast<int>(*value);
        if (name == "acid_min_samples" && *value >= 1) settings.acidMinSamples = static_cast<int>(*value);
        // These values are taken as stored, zero included, since 0 can carry a meaning, as it does
        // for band_pct, where it switches the check off.
        for (const SettingRow& row : SettingRows())
            if (name == row.name) settings.*row.member = *value;
    }
    return settings;
}

namespace {

// Seventeen significant digits are enough to tell any two different doubles apart, so equal texts
// mean equal values. A missing value becomes "-", which no number prints as, and so differs from
// 0.
std::string Exact(std::optional<double> value) {
    if (!value) return "-";
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", *value);
    return text;
}

// What every station's judgement depends on besides the station itself: the settings and the
// calibration. Kept with the checks, so a write can tell whether the other stations' rows still hold.
std::string BasisOf(const QualitySettings& settings, const std::map<std::string, CalibrationReading>& calibration,
                    std::optional<double> detectionLimit) {
    // With 3 reference stations, 4 acid samples and no top reading the text begins "k 3 acid_min 4
    // top - band_pct". It is only compared for equality, never parsed, so whatever influences a
    // judgement has to appear in it.
    std::string basis = "k " + std::to_string(settings.referenceStations) + " acid_min " +
                        std::to_string(settings.acidMinSamples) + " top " + Exact(settings.topStandardReading);
    for (const SettingRow& row : SettingRows()) basis += std::string(" ") + row.name + " " + Exact(settings.*row.member);
    // std::map iterates in order of name, so the same readings give the same text whatever order
    // they were read in.
    for (const auto& [name, reading] : calibration)
        basis += " cal " + name + " " + Exact(reading.value) + " " + Exact(reading.sigma);
    return basis + " lod " + Exact(detectionLimit);
}

// The inputs of a judgement apart from the stations, read once so that the comparison with the
// stored basis and the judging itself use the same values.
struct Judging {
    QualitySettings settings;
    std::map<std::string, CalibrationReading> calibration;
    std::optional<double> detectionLimit;
    std::string basis;
};

Judging JudgingOf(sql::Database& db, const std::string& cruise) {
    // The basis starts empty and is filled in afterwards, because it is built from the three
    // members before it.
    Judging j{ReadQualitySettings(db), CalibrationReadings(db, cruise), CalibrationDetectionLimit(db, cruise), {}};
    j.basis = BasisOf(j.settings, j.calibration, j.detectionLimit);
    return j;
}

long long NextJudged(sql::Database& db) {
    // The order of the judgements, so a reader without a cruise takes the one written last.
    sql::Statement last(db, "SELECT COALESCE(MAX(value), 0) + 1 FROM quality_notes WHERE name = 'judged'");
    return last.Step() ? last.Integer(0) : 1;
}

// Stores what a judgement found. The caller must have deleted the old rows of these stations: the
// first two inserts are plain ones and fail on a primary key already present.
void InsertChecks(sql::Database& db, const CruiseQuality& quality) {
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
        // Fills parameters 4 to 11, four for chlorophyll and then four for phaeo, in the column
        // order of replicate_checks.
        for (const SpreadOf* spread : {&j.chla, &j.phaeo})
            replicate.Next(spread->mean).Next(spread->sd).Next(spread->cvPct).Next(spread->rpdPct);
        replicate.Next(j.limitApplied).Next(std::string(VerdictWord(j.verdict)))
            .Next(j.note.empty() ? std::optional<std::string>() : j.note)
            .Next(std::optional(c.detectionLimitUgL)).Run();
    }
    // Unlike the two inserts above, this one replaces: the key is station and kind of check, so of
    // two findings of one kind at a station the later one stays.
    sql::Statement session(db, "INSERT OR REPLACE INTO session_check_rows VALUES (?1, ?2, ?3)");
    for (const SessionCheck& c : quality.sessions)
        session.Next(c.key).Next(std::string(SessionCheckWord(c.kind))).Next(c.detail).Run();
}

// Works out the new judgement in full before it deletes the old one, then stores notes, basis,
// references and checks together, so that they describe the same judgement.
void JudgeWholeCruise(sql::Database& db, const std::string& cruise, const Judging& judging) {
    const CruiseQuality quality =
        CheckCruise(StationsOf(db, cruise), judging.settings, judging.calibration, judging.detectionLimit);
    // Taken before the deletes so that the numbers keep rising. If this cruise held 7 and the next
    // highest were 4, asking after the deletes would give 5 instead of 8.
    const long long judged = NextJudged(db);
    // Rows without a cruise column are found through their station, so the checks of other cruises
    // in the same database are left alone.
    for (const char* drop :
         {"DELETE FROM quality_notes WHERE cruise = ?1", "DELETE FROM standard_references WHERE cruise = ?1",
          "DELETE FROM quality_basis WHERE cruise = ?1",
          "DELETE FROM standard_checks WHERE station_id IN (SELECT id FROM stations WHERE cruise = ?1)",
          "DELETE FROM replicate_checks WHERE station_id IN (SELECT id FROM stations WHERE cruise = ?1)",
          "DELETE FROM session_check_rows WHERE station_id IN (SELECT id FROM stations WHERE cruise = ?1)"}) {
        sql::Statement remove(db, drop);
        remove.Bind(1, cruise).Run();
    }
    sql::Statement note(db, "INSERT INTO quality_notes VALUES (?1, ?2, ?3)");
    // JudgeWrittenStations only updates these notes and never inserts them, so a cruise needs one
    // whole judgement before its shorter path can work.
    note.Next(cruise).Next("lab_or_cal_left_out").Next(static_cast<long long>(quality.labOrCalLeftOut)).Run();
    note.Next(cruise).Next("above_range_checked").Next(static_cast<long long>(quality.aboveRangeChecked)).Run();
    note.Next(cruise).Next("judged").Next(judged).Run();
    // Read back by ReferencesStillHeld at the next write; a cruise without this row is judged
    // whole.
    sql::Statement basis(db, "INSERT INTO quality_basis VALUES (?1, ?2)");
    basis.Next(cruise).Next(judging.basis).Run();
    sql::Statement reference(db, "INSERT INTO standard_references VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const auto& [name, r] : quality.references)
        reference.Next(cruise).Next(name).Next(r.value).Next(r.sigma).Next(static_cast<long long>(r.stations))
            .Next(r.source.empty() ? std::optional<std::string>() : r.source)
            .Next(r.periodEnd.empty() ? std::optional<std::string>() : r.periodEnd).Run();
    InsertChecks(db, quality);
}

// The standards the stations carry, each once. Lab and calibration stations are left out, in line
// with the loop over readings in ReferencesStillHeld, which skips them as well.
std::set<std::string> NamesOf(const std::vector<QualityStation>& stations) {
    std::set<std::string> names;
    for (const QualityStation& station : stations)
        if (!station.labOrCal)
            for (const QualityStation::Standard& s : station.standards) names.insert(s.name);
    return names;
}

// The references as the last judgement made them, when the stations written leave them as they
// were: same settings and calibration, no standard new or gone, and no reading of the written
// stations (before or after the write) inside a reference period or in one not yet complete.
std::optional<std::map<std::string, StandardReference>> ReferencesStillHeld(
    sql::Database& db, const std::string& cruise, const Judging& judging, const std::vector<QualityStation>& before,
    const std::vector<QualityStation>& after) {
    {
        sql::Statement stored(db, "SELECT basis FROM quality_basis WHERE cruise = ?1");
        stored.Bind(1, cruise);
        // No stored basis, or one that differs in a single value, means that even the stations not
        // written may be judged differently now.
        if (!stored.Step() || stored.Text(0) != judging.basis) return std::nullopt;
    }
    std::map<std::string, StandardReference> references;
    sql::Statement rows(db, "SELECT standard, reference, sigma, stations, source, period_end FROM "
                            "standard_references WHERE cruise = ?1");
    rows.Bind(1, cruise);
    while (rows.Step()) {
        StandardReference& r = references[rows.Text(0)];
        r.value = rows.Real(1);
        r.sigma = rows.Real(2);
        r.stations = static_cast<int>(rows.Integer(3));
        r.source = rows.Text(4);
        r.periodEnd = rows.Text(5);
    }
    const std::set<std::string> was = NamesOf(before), is = NamesOf(after);
    for (const std::string& name : was)
        if (!is.contains(name)) return std::nullopt;  // perhaps no station has it any more
    // A name with no stored reference is new to the cruise. Together with the loop above this also
    // ensures that each name met below is in the map, so at() cannot throw.
    for (const std::string& name : is)
        if (!references.contains(name)) return std::nullopt;
    // Never below 1, so a reference made from no station at all counts as incomplete.
    const int k = std::max(1, judging.settings.referenceStations);
    for (const auto* stations : {&before, &after})
        for (const QualityStation& station : *stations) {
            if (station.labOrCal) continue;
            for (const QualityStation::Standard& s : station.standards) {
                if (!s.begin || *s.begin <= 0) continue;  // no reading: no part of any period
                const StandardReference& r = references.at(s.name);
                // With fewer than k stations the period is still open and a reading could join it.
                // Otherwise the processing numbers are compared as text: with k 3 and a period of
                // three stations ending at "0012", a write to "0013" leaves the reference alone,
                // while one to "0012" or "0007" could change it and sends the whole cruise to be
                // judged.
                if (r.stations < k || station.procNumber <= r.periodEnd) return std::nullopt;
            }
        }
    return references;
}

}  // namespace

// Judges without looking at the stored basis, so it also suits a change that the basis does not
// show.
void RefreshQualityChecks(sql::Database& db, const std::string& cruise) {
    JudgeWholeCruise(db, cruise, JudgingOf(db, cruise));
}

// Meant to be called on both sides of a write: the result from before it is what
// JudgeWrittenStations later compares with, and cannot be had once the rows are replaced.
std::vector<QualityStation> QualityStationsOf(sql::Database& db, const std::string& cruise,
                                              const std::string& procNumber) {
    return StationsOf(db, cruise, &procNumber);
}

// Has to run after the write, because the settings and calibration are read from the database as
// it stands now, while the stations come from the two lists.
void JudgeWrittenStations(sql::Database& db, const std::string& cruise, const std::vector<QualityStation>& before,
                          const std::vector<QualityStation>& after) {
    const Judging judging = JudgingOf(db, cruise);
    const auto references = ReferencesStillHeld(db, cruise, judging, before, after);
    if (!references) {
        JudgeWholeCruise(db, cruise, judging);
        return;
    }
    // The other stations' rows stand: only the written stations are judged (the rows of the ones
    // they replaced went with them).
    const CruiseQuality quality =
        CheckStationsAgainst(after, judging.settings, judging.calibration, judging.detectionLimit, *references);
    // A written station may have kept its id and with it its old checks; these must go before
    // InsertChecks, whose plain inserts would meet the same keys.
    for (const char* drop : {"DELETE FROM standard_checks WHERE station_id = ?1",
                             "DELETE FROM replicate_checks WHERE station_id = ?1",
                             "DELETE FROM session_check_rows WHERE station_id = ?1"}) {
        sql::Statement remove(db, drop);
        for (const QualityStation& station : after) remove.Bind(1, station.key).Run();
    }
    // The change in the number of stations left out, not the number itself: if one lab station was
    // replaced by an ordinary one this is 0 - 1 = -1, and a stored count of 3 becomes 2.
    long long labOrCal = quality.labOrCalLeftOut;
    for (const QualityStation& station : before) labOrCal -= station.labOrCal;
    const long long judged = NextJudged(db);
    // One statement serves both notes: 'judged' takes the new number, the count moves by the
    // difference. The basis, the references and the above_range_checked note stay as the last
    // whole judgement wrote them.
    sql::Statement note(db, "UPDATE quality_notes SET value = CASE name WHEN 'judged' THEN ?2 ELSE value + ?3 END "
                            "WHERE cruise = ?1 AND name IN ('judged', 'lab_or_cal_left_out')");
    note.Next(cruise).Next(judged).Next(labOrCal).Run();
    InsertChecks(db, quality);
}

void RefreshQualityChecks(sql::Database& db) {
    // What is left of cruises that have no stations any more goes.
    db.Execute("DELETE FROM quality_notes WHERE cruise NOT IN (SELECT cruise FROM stations); "
               "DELETE FROM standard_references WHERE cruise NOT IN (SELECT cruise FROM stations)");
    // The codes are gathered first, so the query has run to its end before the judging starts to
    // write.
    std::vector<std::string> cruises;
    // The order decides which cruise is judged last and so gets the highest 'judged' number, the
    // one a reader that names no cruise will show.
    sql::Statement all(db, "SELECT DISTINCT cruise FROM stations ORDER BY cruise");
    while (all.Step()) cruises.push_back(all.Text(0));
    for (const std::string& cruise : cruises) RefreshQualityChecks(db, cruise);
}

}  // namespace tavo
