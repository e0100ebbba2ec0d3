#include "cruisedb/CruiseDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <cstdlib>
#include <system_error>
#include <tuple>

#include "common/Text.h"
#include "cruisedb/CruiseSchema.h"
#include "cruisedb/DatabaseRefusal.h"
#include "cruisedb/QualitySchema.h"
#include "cruisedb/StoredText.h"
#include "model/Configuration.h"

namespace tavo {
namespace {

constexpr int kBusyWaitMs = 1000;  // a reader such as the sqlite3 shell holds the file briefly

std::optional<std::string> TextOrNull(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// The program's texts as the database keeps them (UTF-8), the lab runs marked.
CruiseStation Stored(const CruiseStation& given) {
    CruiseStation s = given;
    for (std::string* text : {&s.cruise, &s.procNumber, &s.lineStation, &s.line, &s.station, &s.castType,
                              &s.operatorInitials, &s.fluorometer, &s.runDate, &s.readTime, &s.filtrationTime,
                              &s.lowCoproId, &s.highCoproId, &s.utcTrip, &s.utcTripSource, &s.programVersion})
        *text = StoredText(*text);
    for (CruiseSampleRow& r : s.samples)
        for (std::string* text :
             {&r.vial, &r.bottle, &r.qc, &r.filtCom, &r.readCom, &r.rbTime, &r.raTime, &r.tripTime})
            *text = StoredText(*text);
    s.labRun = IsLabOrCalRun(s.lineStation, s.procNumber);
    return s;
}

void InsertStation(sql::Statement& insert, const CruiseStation& s) {
    insert.Next(s.cruise).Next(s.procNumber).Next(static_cast<long long>(s.cast));
    for (const std::string* text : {&s.lineStation, &s.line, &s.station, &s.castType, &s.operatorInitials,
                                    &s.fluorometer, &s.runDate, &s.readTime, &s.filtrationTime})
        insert.Next(TextOrNull(*text));
    insert.Next(s.beginBlank).Next(s.endBlank).Next(s.averageBlank);
    insert.Next(TextOrNull(s.lowCoproId)).Next(s.lowCoproBegin).Next(s.lowCoproEnd);
    insert.Next(TextOrNull(s.highCoproId)).Next(s.highCoproBegin).Next(s.highCoproEnd);
    insert.Next(s.calibrationF).Next(s.calibrationTau).Next(s.latitude).Next(s.longitude);
    insert.Next(TextOrNull(s.utcTrip)).Next(TextOrNull(s.utcTripSource)).Next(TextOrNull(s.programVersion));
    insert.Next(static_cast<long long>(s.labRun));
    insert.Run();
}

void InsertSample(sql::Statement& insert, long long stationId, const CruiseSampleRow& r) {
    insert.Next(stationId)
        .Next(static_cast<long long>(r.row))
        .Next(TextOrNull(r.vial))
        .Next(TextOrNull(r.bottle));
    for (const std::optional<double>* value :
         {&r.depthM, &r.filteredMl, &r.extractMl, &r.rb, &r.ra, &r.chlaUgL, &r.phaeoUgL, &r.acidRatio})
        insert.Next(*value);
    insert.Next(TextOrNull(r.qc)).Next(TextOrNull(r.filtCom)).Next(TextOrNull(r.readCom));
    insert.Next(TextOrNull(r.rbTime)).Next(TextOrNull(r.raTime)).Next(TextOrNull(r.tripTime));
    insert.Run();
}

void InsertSolidStandards(sql::Statement& insert, long long stationId, const CruiseStation& s) {
    for (const auto& [name, begin, end] : {std::tuple{"low", s.lowStandardBegin, s.lowStandardEnd},
                                           std::tuple{"high", s.highStandardBegin, s.highStandardEnd}})
        if ((begin && *begin > 0) || (end && *end > 0)) insert.Next(stationId).Next(std::string(name)).Next(begin).Next(end).Run();
}

constexpr const char* kStationColumns =
    "cruise, proc_number, \"cast\", line_station, line, station, cast_type, operator, fluorometer, "
    "run_date, read_time, filtration_time, begin_blank, end_blank, average_blank, low_copro_id, "
    "low_copro_begin, low_copro_end, high_copro_id, high_copro_begin, high_copro_end, calibration_f, "
    "calibration_tau, latitude, longitude, utc_trip, utc_trip_source, program_version, lab_run";
constexpr const char* kSampleColumns =
    "\"row\", vial, bottle, depth_m, filtered_ml, extract_ml, rb, ra, chla_ug_l, phaeo_ug_l, acid_ratio, qc, "
    "filt_com, read_com, rb_time, ra_time, trip_time";

std::unique_ptr<sql::Database> OpenForReading(const std::filesystem::path& file) {
    auto db = std::make_unique<sql::Database>(file, sql::Database::Mode::ReadOnly);
    db->Execute(("PRAGMA busy_timeout = " + std::to_string(kBusyWaitMs)).c_str());
    return db;
}

}  // namespace

std::string CruiseDatabaseFileName(std::string_view cruiseCode) {
    std::string name = Trim(std::string(cruiseCode));
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) c = '_';
    if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
    return name + ".sqlite";
}

std::filesystem::path CruiseDatabasePath(const std::filesystem::path& home, std::string_view cruiseCode) {
    if (const char* given = std::getenv(kCruiseDatabaseVariable); given && *given) return given;
    return home / "cruises" / CruiseDatabaseFileName(cruiseCode);
}

std::filesystem::path CruiseDatabasePath(const Program& program) {
    std::string cruise = Trim(program.shared.CruiseCode);
    if (cruise.empty()) cruise = ConfigValue(program.configuration, 0, 30);
    return CruiseDatabasePath(program.files.Mapper().Home(), cruise);
}

std::unique_ptr<sql::Database> OpenCruiseDatabase(const std::filesystem::path& file, const char* vfs) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    RefuseUnwritableDatabase(file);  // before the log and the schema change anything in it
    auto db = std::make_unique<sql::Database>(file, sql::Database::Mode::ReadWriteCreate, vfs);
    db->Execute(("PRAGMA busy_timeout = " + std::to_string(kBusyWaitMs)).c_str());
    // The write-ahead log keeps readers (a data manager's shell) from blocking the save; a full sync
    // at each commit makes a committed station survive a power cut.
    {
        sql::Statement mode(*db, "PRAGMA journal_mode = WAL");
        if (mode.Step() && Upper(mode.Text(0)) != "WAL")
            throw sql::Error(SQLITE_CANTOPEN,
                             "the database cannot keep a write-ahead log here (" + mode.Text(0) + ")");
    }
    db->Execute("PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
    ApplyCruiseSchema(*db);
    ApplyQualitySchema(*db);
    return db;
}

void WriteCruiseStations(sql::Database& db, const std::vector<CruiseStation>& stations) {
    sql::Transaction transaction(db);
    sql::Statement find(db, "SELECT id FROM stations WHERE cruise = ?1 AND proc_number = ?2");
    sql::Statement dropRows(db, "DELETE FROM sample_rows WHERE station_id = ?1");
    sql::Statement dropStation(db, "DELETE FROM stations WHERE id = ?1");
    sql::Statement insertStation(db,
                                 std::string("INSERT INTO stations (") + kStationColumns +
                                     ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                                     "?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, "
                                     "?28, ?29)");
    sql::Statement insertSample(db, std::string("INSERT INTO sample_rows (station_id, ") + kSampleColumns +
                                        ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                                        "?14, ?15, ?16, ?17, ?18)");
    // The calibration accepted last with the station's F and tau gave them; none: typed by hand.
    sql::Statement link(db,
                        "UPDATE stations SET calibration_id = (SELECT c.id FROM calibrations c WHERE "
                        "c.cruise = ?2 AND c.accepted = 1 AND abs(c.config_f - ?3) <= 1e-12 AND "
                        "abs(c.config_tau - ?4) <= 1e-12 ORDER BY c.id DESC LIMIT 1) WHERE id = ?1");
    sql::Statement insertSolid(db, "INSERT INTO solid_standards VALUES (?1, ?2, ?3, ?4)");
    sql::Statement oldTimes(
        db, "SELECT \"row\", vial, rb, ra, rb_time, ra_time FROM sample_rows WHERE station_id = ?1");
    // What the judgement read of the written stations before, by cruise in the order first written.
    std::vector<std::pair<std::string, std::vector<std::string>>> written;
    std::map<std::string, std::vector<QualityStation>> before;
    for (const CruiseStation& given : stations) {
        CruiseStation station = Stored(given);
        auto cruise = std::find_if(written.begin(), written.end(), [&](const auto& w) { return w.first == station.cruise; });
        if (cruise == written.end()) cruise = written.insert(written.end(), {station.cruise, {}});
        if (std::find(cruise->second.begin(), cruise->second.end(), station.procNumber) == cruise->second.end()) {
            cruise->second.push_back(station.procNumber);
            for (QualityStation& q : QualityStationsOf(db, station.cruise, station.procNumber))
                before[station.cruise].push_back(std::move(q));
        }
        find.Bind(1, station.cruise).Bind(2, station.procNumber);
        while (find.Step()) {
            const long long id = find.Integer(0);
            // A station loaded again knows no read times: a reading it kept keeps its saved time.
            oldTimes.Bind(1, id);
            while (oldTimes.Step())
                for (CruiseSampleRow& r : station.samples) {
                    if (r.row != oldTimes.Integer(0) || r.vial != oldTimes.Text(1)) continue;
                    if (r.rbTime.empty() && r.rb && r.rb == oldTimes.Real(2)) r.rbTime = oldTimes.Text(4);
                    if (r.raTime.empty() && r.ra && r.ra == oldTimes.Real(3)) r.raTime = oldTimes.Text(5);
                }
            oldTimes.Reset();
            dropRows.Bind(1, id).Run();
            dropStation.Bind(1, id).Run();
        }
        find.Reset();
        InsertStation(insertStation, station);
        const long long id = db.LastInsertId();
        link.Next(id).Next(station.cruise).Next(station.calibrationF).Next(station.calibrationTau).Run();
        for (const CruiseSampleRow& row : station.samples) InsertSample(insertSample, id, row);
        InsertSolidStandards(insertSolid, id, station);
    }
    // Only the cruises written are judged again: each cruise is judged by its own stations.
    for (const auto& [cruise, procNumbers] : written) {
        std::vector<QualityStation> after;
        for (const std::string& number : procNumbers)
            for (QualityStation& q : QualityStationsOf(db, cruise, number)) after.push_back(std::move(q));
        JudgeWrittenStations(db, cruise, before[cruise], after);
    }
    transaction.Commit();
}

void CopyCruiseDatabase(sql::Database& db, const std::filesystem::path& to, const char* vfs) {
    // A dot file beside the copy, as the program's other temporary files.
    const std::filesystem::path temporary = to.parent_path() / ("." + to.filename().string() + ".tmp");
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    {
        sql::Database copy(temporary, sql::Database::Mode::ReadWriteCreate, vfs);
        // No journal and no sync for a file nobody sees before the rename; the copy leaves the
        // write-ahead log (a lone file that any reader opens), and one sync at the end puts it on
        // the disk before it is renamed over the old copy.
        copy.Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
        db.CopyInto(copy);
        copy.Execute("PRAGMA journal_mode = OFF; PRAGMA synchronous = FULL");
        copy.Execute(("PRAGMA user_version = " + std::to_string(kCruiseSchemaVersion)).c_str());
    }
    std::error_code error;
    std::filesystem::rename(temporary, to, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw sql::Error(SQLITE_CANTOPEN, "cannot put the copy at " + to.string() + ": " + error.message());
    }
}

namespace {

// The samples view's columns, but a station's final values (tavo --cruise-finalize) in place of
// those computed at sea where it has them: the archive files are of the cruise's final results.
std::string SampleColumns(sql::Database& db) {
    const bool finals = sql::HasColumn(db, "stations", "final_f");  // none in an older program's database
    return std::string("SELECT s.cruise, s.proc_number, s.\"cast\", s.line, s.station, s.cast_type, s.latitude, "
                       "s.longitude, s.utc_trip, s.filtration_time, r.depth_m, r.bottle, r.vial, r.filtered_ml, "
                       "r.extract_ml, r.rb, r.ra, ") +
           (finals ? "CASE WHEN s.final_f IS NULL THEN r.chla_ug_l ELSE r.final_chla_ug_l END, "
                     "CASE WHEN s.final_f IS NULL THEN r.phaeo_ug_l ELSE r.final_phaeo_ug_l END, "
                   : "r.chla_ug_l, r.phaeo_ug_l, ") +
           "r.acid_ratio, r.qc, r.filt_com, r.read_com, r.trip_time, s.lab_run "
           "FROM sample_rows r JOIN stations s ON s.id = r.station_id ";
}

CruiseSample SampleOfView(sql::Statement& rows) {
    CruiseSample s;
    int c = 0;
    s.cruise = rows.Text(c++);
    s.procNumber = rows.Text(c++);
    s.cast = static_cast<int>(rows.Integer(c++));
    s.line = rows.Text(c++);
    s.station = rows.Text(c++);
    s.castType = rows.Text(c++);
    s.latitude = rows.Real(c++);
    s.longitude = rows.Real(c++);
    s.utcTrip = rows.Text(c++);
    s.filtrationTime = rows.Text(c++);
    s.depthM = rows.Real(c++);
    s.bottle = rows.Text(c++);
    s.vial = rows.Text(c++);
    s.filteredMl = rows.Real(c++);
    s.extractMl = rows.Real(c++);
    s.rb = rows.Real(c++);
    s.ra = rows.Real(c++);
    s.chlaUgL = rows.Real(c++);
    s.phaeoUgL = rows.Real(c++);
    s.acidRatio = rows.Real(c++);
    s.qc = rows.Text(c++);
    s.filtCom = rows.Text(c++);
    s.readCom = rows.Text(c++);
    s.tripTime = rows.Text(c++);
    s.labRun = rows.Integer(c++) != 0;
    for (std::string* text :
         {&s.cruise, &s.procNumber, &s.line, &s.station, &s.castType, &s.utcTrip, &s.filtrationTime,
          &s.bottle, &s.vial, &s.qc, &s.filtCom, &s.readCom, &s.tripTime})
        *text = StoredTextOfOld(*text);  // a database not opened for writing since an older program
    return s;
}

}  // namespace

RevisionMark CruiseRevisionMark(sql::Database& db) {
    RevisionMark mark;
    sql::Statement revisions(db, "SELECT database_key, last FROM revisions");
    if (revisions.Step()) {
        mark.databaseKey = revisions.Text(0);
        mark.last = revisions.Integer(1);
    }
    revisions.Reset();
    // The schema's text rather than its change count, which a copy does not keep.
    sql::Statement schema(db, "SELECT count(*) * 1000000 + total(length(sql)) FROM sqlite_schema");
    if (schema.Step()) mark.schema = schema.Integer(0);
    return mark;
}

void UpdateCruiseDatabaseCopy(sql::Database& db, const std::filesystem::path& to,
                              const std::vector<CruiseStation>& stations, const RevisionMark& before,
                              const char* vfs) {
    std::error_code error;
    if (!before.databaseKey.empty() && std::filesystem::is_regular_file(to, error)) {
        try {
            sql::Database copy(to, sql::Database::Mode::ReadWriteCreate, vfs);
            // A rollback journal beside the copy keeps it whole through a crash, as the rename of
            // a whole copy does.
            copy.Execute("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON");
            if (CruiseRevisionMark(copy) == before) {
                WriteCruiseStations(copy, stations);
                if (CruiseRevisionMark(copy) == CruiseRevisionMark(db)) return;
            }
        } catch (const sql::Error&) {
            // a copy that cannot be written in place is made anew
        }
    }
    CopyCruiseDatabase(db, to, vfs);
}

std::vector<CruiseSample> ReadCruiseSamples(const std::filesystem::path& file, std::string_view cruise,
                                            std::string* why) {
    std::vector<CruiseSample> samples;
    try {
        auto db = OpenForReading(file);
        sql::Statement rows(*db, SampleColumns(*db) +
                                     "WHERE s.cruise = ?1 ORDER BY s.proc_number, s.\"cast\", r.depth_m, r.vial");
        rows.Bind(1, StoredText(Trim(std::string(cruise))));
        while (rows.Step()) samples.push_back(SampleOfView(rows));
    } catch (const sql::Error& error) {
        if (why) *why = error.what();
        samples.clear();
    }
    return samples;
}

std::optional<CruiseChanges> ReadCruiseChanges(const std::filesystem::path& file, std::string_view cruise,
                                               const std::map<std::string, long long>& known,
                                               std::string* why) {
    CruiseChanges changes;
    try {
        auto db = OpenForReading(file);
        // One read transaction: the revisions and the rows read after them agree.
        db->Execute("BEGIN");
        sql::Statement key(*db, "SELECT database_key FROM revisions");
        if (key.Step()) changes.databaseKey = key.Text(0);
        const std::string code = StoredText(Trim(std::string(cruise)));
        sql::Statement list(*db,
                            "SELECT proc_number, revision, lab_run FROM stations WHERE cruise = ?1 "
                            "ORDER BY proc_number, \"cast\"");
        list.Bind(1, code);
        while (list.Step())
            changes.stations.push_back(
                {StoredTextOfOld(list.Text(0)), list.Integer(1), list.Integer(2) != 0, {}});
        sql::Statement rows(*db, SampleColumns(*db) +
                                     "WHERE s.cruise = ?1 AND s.proc_number = ?2 ORDER BY s.\"cast\", r.depth_m, r.vial");
        for (StationRevision& station : changes.stations) {
            const auto at = known.find(station.procNumber);
            if (at != known.end() && at->second == station.revision) continue;
            station.read = true;
            rows.Bind(1, code).Bind(2, StoredText(station.procNumber));
            while (rows.Step()) station.samples.push_back(SampleOfView(rows));
            rows.Reset();
        }
        db->Execute("COMMIT");
    } catch (const sql::Error& error) {
        if (why) *why = error.what();
        return std::nullopt;
    }
    return changes;
}

std::vector<CruiseStation> ReadCruiseStations(const std::filesystem::path& file, std::string* why) {
    std::vector<CruiseStation> stations;
    try {
        auto db = OpenForReading(file);
        sql::Statement head(*db, std::string("SELECT id, ") + kStationColumns +
                                     " FROM stations ORDER BY proc_number, \"cast\"");
        sql::Statement rows(*db, std::string("SELECT ") + kSampleColumns +
                                     " FROM sample_rows WHERE station_id = ?1 ORDER BY \"row\"");
        // An older database has no solid standards table.
        std::optional<sql::Statement> solid;
        if (sql::HasObject(*db, "solid_standards"))
            solid.emplace(*db, "SELECT standard, value, end_value FROM solid_standards WHERE station_id = ?1");
        while (head.Step()) {
            CruiseStation s;
            int c = 1;
            const auto text = [&](std::string& into) { into = head.Text(c++); };
            const auto real = [&](std::optional<double>& into) { into = head.Real(c++); };
            text(s.cruise);
            text(s.procNumber);
            s.cast = static_cast<int>(head.Integer(c++));
            for (std::string* t : {&s.lineStation, &s.line, &s.station, &s.castType, &s.operatorInitials,
                                   &s.fluorometer, &s.runDate, &s.readTime, &s.filtrationTime})
                text(*t);
            real(s.beginBlank);
            real(s.endBlank);
            real(s.averageBlank);
            text(s.lowCoproId);
            real(s.lowCoproBegin);
            real(s.lowCoproEnd);
            text(s.highCoproId);
            real(s.highCoproBegin);
            real(s.highCoproEnd);
            real(s.calibrationF);
            real(s.calibrationTau);
            real(s.latitude);
            real(s.longitude);
            text(s.utcTrip);
            text(s.utcTripSource);
            text(s.programVersion);
            s.labRun = head.Integer(c++) != 0;
            rows.Bind(1, head.Integer(0));
            while (rows.Step()) {
                CruiseSampleRow r;
                int k = 0;
                r.row = static_cast<int>(rows.Integer(k++));
                r.vial = rows.Text(k++);
                r.bottle = rows.Text(k++);
                for (std::optional<double>* v : {&r.depthM, &r.filteredMl, &r.extractMl, &r.rb, &r.ra,
                                                 &r.chlaUgL, &r.phaeoUgL, &r.acidRatio})
                    *v = rows.Real(k++);
                r.qc = rows.Text(k++);
                r.filtCom = rows.Text(k++);
                r.readCom = rows.Text(k++);
                r.rbTime = rows.Text(k++);
                r.raTime = rows.Text(k++);
                r.tripTime = rows.Text(k++);
                s.samples.push_back(std::move(r));
            }
            rows.Reset();
            if (solid) {
                solid->Bind(1, head.Integer(0));
                while (solid->Step()) {
                    const bool low = solid->Text(0) == "low";
                    (low ? s.lowStandardBegin : s.highStandardBegin) = solid->Real(1);
                    (low ? s.lowStandardEnd : s.highStandardEnd) = solid->Real(2);
                }
                solid->Reset();
            }
            stations.push_back(std::move(s));
        }
    } catch (const sql::Error& error) {
        if (why) *why = error.what();
        stations.clear();
    }
    return stations;
}

}  // namespace tavo
