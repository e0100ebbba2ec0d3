#include "cruisedb/CruiseSchema.h"

#include <sqlite3.h>

#include <string>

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
    PRIMARY KEY (station_id, "row")
);
CREATE VIEW IF NOT EXISTS samples AS
SELECT s.cruise, s.proc_number, s."cast", s.line, s.station, s.cast_type, s.latitude, s.longitude,
       s.utc_trip, s.filtration_time, r.depth_m, r.bottle, r.vial, r.filtered_ml, r.extract_ml,
       r.rb, r.ra, r.chla_ug_l, r.phaeo_ug_l, r.acid_ratio, r.qc, r.filt_com, r.read_com
FROM sample_rows r JOIN stations s ON s.id = r.station_id;
)sql";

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
    // A database of the first version has its samples without the read times: unknown there.
    if (version == 1)
        db.Execute(
            "ALTER TABLE sample_rows ADD COLUMN rb_time TEXT; "
            "ALTER TABLE sample_rows ADD COLUMN ra_time TEXT");
    db.Execute(kSchema);
    if (version < kCalibrationSchemaVersion) AddCalibrationSchema(db);
    db.Execute(("PRAGMA user_version = " + std::to_string(kCruiseSchemaVersion)).c_str());
    transaction.Commit();
}

}  // namespace tavo
