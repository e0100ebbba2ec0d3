#include "cruisedb/CruiseSchema.h"

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "cruisedb/StoredText.h"

#include "cruisedb/CalibrationSchema.h"

namespace tavo {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS stations (
    id INTEGER PRIMARY KEY,
    cruise TEXT NOT NULL,
    proc_number TEXT NOT NULL,
    "cast" INTEGER NOT NULL DEFAULT 1,
    line_station TEXT,
    line TEXT,
    station TEXT,
    cast_type TEXT,
    operator TEXT,
    fluorometer TEXT,
    run_date TEXT,
    read_time TEXT,
    filtration_time TEXT,
    begin_blank REAL,
    end_blank REAL,
    average_blank REAL,
    low_copro_id TEXT,
    low_copro_begin REAL,
    low_copro_end REAL,
    high_copro_id TEXT,
    high_copro_begin REAL,
    high_copro_end REAL,
    calibration_f REAL,
    calibration_tau REAL,
    latitude REAL,
    longitude REAL,
    utc_trip TEXT,
    utc_trip_source TEXT,
    program_version TEXT,
    lab_run INTEGER NOT NULL DEFAULT 0,
    UNIQUE (cruise, proc_number)
);
CREATE TABLE IF NOT EXISTS sample_rows (
    station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE CASCADE,
    "row" INTEGER NOT NULL,
    vial TEXT,
    bottle TEXT,
    depth_m REAL,
    filtered_ml REAL,
    extract_ml REAL,
    rb REAL,
    ra REAL,
    chla_ug_l REAL,
    phaeo_ug_l REAL,
    acid_ratio REAL,
    qc TEXT,
    filt_com TEXT,
    read_com TEXT,
    rb_time TEXT,
    ra_time TEXT,
    trip_time TEXT,
    PRIMARY KEY (station_id, "row")
);
)sql";

constexpr const char* kSamplesView = R"sql(
DROP VIEW IF EXISTS samples;
CREATE VIEW samples AS
SELECT s.cruise, s.proc_number, s."cast", s.line, s.station, s.cast_type, s.latitude, s.longitude,
       s.utc_trip, s.filtration_time, r.depth_m, r.bottle, r.vial, r.filtered_ml, r.extract_ml,
       r.rb, r.ra, r.chla_ug_l, r.phaeo_ug_l, r.acid_ratio, r.qc, r.filt_com, r.read_com,
       r.trip_time, s.lab_run
FROM sample_rows r JOIN stations s ON s.id = r.station_id;
)sql";

// Every change to a station or its samples, by this program or any other writer (a rebuild, an
// editor in the sqlite3 shell), gives the station a revision never used before in this database, so
// whoever keeps files made from a station can tell it changed without reading its rows. The
// database's random key tells one database file from another that was put in its place.
constexpr const char* kRevisions = R"sql(
CREATE TABLE IF NOT EXISTS revisions (
    database_key TEXT NOT NULL,
    last INTEGER NOT NULL
);
INSERT INTO revisions (database_key, last)
    SELECT lower(hex(randomblob(8))), 0 WHERE NOT EXISTS (SELECT 1 FROM revisions);
CREATE TRIGGER IF NOT EXISTS station_inserted AFTER INSERT ON stations BEGIN
    UPDATE revisions SET last = last + 1;
    UPDATE stations SET revision = (SELECT last FROM revisions) WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS station_changed AFTER UPDATE ON stations
WHEN NEW.revision IS OLD.revision BEGIN
    UPDATE revisions SET last = last + 1;
    UPDATE stations SET revision = (SELECT last FROM revisions) WHERE id = NEW.id;
END;
CREATE TRIGGER IF NOT EXISTS sample_inserted AFTER INSERT ON sample_rows BEGIN
    UPDATE revisions SET last = last + 1;
    UPDATE stations SET revision = (SELECT last FROM revisions) WHERE id = NEW.station_id;
END;
CREATE TRIGGER IF NOT EXISTS sample_changed AFTER UPDATE ON sample_rows BEGIN
    UPDATE revisions SET last = last + 1;
    UPDATE stations SET revision = (SELECT last FROM revisions) WHERE id IN (NEW.station_id, OLD.station_id);
END;
CREATE TRIGGER IF NOT EXISTS sample_deleted AFTER DELETE ON sample_rows BEGIN
    UPDATE revisions SET last = last + 1;
    UPDATE stations SET revision = (SELECT last FROM revisions) WHERE id = OLD.station_id;
END;
)sql";

// The columns of a table with their declared types.
std::vector<std::pair<std::string, std::string>> Columns(sql::Database& db, const std::string& table) {
    std::vector<std::pair<std::string, std::string>> columns;
    sql::Statement info(db, "SELECT name, type FROM pragma_table_info(?1)");
    info.Bind(1, table);
    while (info.Step()) columns.emplace_back(info.Text(0), info.Text(1));
    return columns;
}

// Each step below brings one thing up to date and does nothing where it is there already, so
// the steps can run in any database of an older program, whatever it holds.

// Older programs stored the station files' Windows-1252 bytes, which a UTF-8 reader refuses.
void TextsToUtf8(sql::Database& db) {
    for (const std::string table : {"stations", "sample_rows", "calibrations"})
        for (const auto& [column, type] : Columns(db, table)) {
            if (type != "TEXT") continue;
            const std::string quoted = "\"" + column + "\"";
            sql::Statement read(
                db, "SELECT rowid, " + quoted + " FROM " + table + " WHERE " + quoted + " IS NOT NULL");
            sql::Statement write(db, "UPDATE " + table + " SET " + quoted + " = ?1 WHERE rowid = ?2");
            std::vector<std::pair<long long, std::string>> changed;
            while (read.Step()) {
                const std::string old = read.Text(1);
                const std::string text = StoredTextOfOld(old);
                if (text != old) changed.emplace_back(read.Integer(0), text);
            }
            read.Reset();
            for (const auto& [rowid, text] : changed) write.Bind(1, text).Bind(2, rowid).Run();
        }
}

// Lab and calibration runs are told from casts by the rule the program writes them with.
void MarkLabRuns(sql::Database& db) {
    AddColumn(db, "stations", "lab_run", "INTEGER NOT NULL DEFAULT 0");
    sql::Statement read(db, "SELECT id, line_station, proc_number FROM stations");
    sql::Statement write(db, "UPDATE stations SET lab_run = 1 WHERE id = ?1");
    std::vector<long long> lab;
    while (read.Step())
        if (IsLabOrCalRun(read.Text(1), read.Text(2))) lab.push_back(read.Integer(0));
    read.Reset();
    for (const long long id : lab) write.Bind(1, id).Run();
}

int UserVersion(sql::Database& db) {
    sql::Statement version(db, "PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Integer(0)) : 0;
}

}  // namespace

void ApplyCruiseSchema(sql::Database& db) {
    const int version = UserVersion(db);
    if (version == kCruiseSchemaVersion) return;
    if (version > kCruiseSchemaVersion)
        throw sql::Error(SQLITE_NOTADB,
                         "the database was made by a newer program (schema " + std::to_string(version) + ")");
    sql::Transaction transaction(db);
    db.Execute(kSchema);
    // Columns an older program did not write are unknown (NULL) in its rows.
    AddColumn(db, "sample_rows", "rb_time", "TEXT");
    AddColumn(db, "sample_rows", "ra_time", "TEXT");
    AddColumn(db, "sample_rows", "trip_time", "TEXT");
    MarkLabRuns(db);
    AddCalibrationSchema(db);
    TextsToUtf8(db);
    AddColumn(db, "stations", "revision", "INTEGER NOT NULL DEFAULT 0");
    db.Execute(kRevisions);
    db.Execute(kSamplesView);
    db.Execute(("PRAGMA user_version = " + std::to_string(kCruiseSchemaVersion)).c_str());
    transaction.Commit();
}

}  // namespace tavo
