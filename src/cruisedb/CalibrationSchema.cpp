#include "cruisedb/CalibrationSchema.h"

#include <string>

namespace tavo {
namespace {

constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS calibrations (
    id INTEGER PRIMARY KEY,
    cruise TEXT NOT NULL,
    proc_number TEXT NOT NULL,
    line_station TEXT,
    fluorometer TEXT,
    calibration_date TEXT,
    run_date TEXT,
    sheet_file TEXT,
    a664 REAL,
    a750 REAL,
    a647 REAL,
    a630 REAL,
    path_cm REAL,
    coefficient REAL,
    bandwidth_nm REAL,
    primary_mg_l REAL,
    trichromatic_mg_l REAL,
    blank REAL,
    estimator TEXT,
    f_mean REAL,
    f_origin REAL,
    f_intercept REAL,
    intercept_ug_l REAL,
    r2_mean REAL,
    r2_origin REAL,
    r2_intercept REAL,
    r REAL,
    f_ug_l REAL,
    tau REAL,
    tau_cv_pct REAL,
    points_f INTEGER,
    points_tau INTEGER,
    blank_sd REAL,
    detection_limit_ug_l REAL,
    config_f REAL,
    config_tau REAL,
    verdict TEXT,
    acceptable INTEGER NOT NULL DEFAULT 0,
    accepted INTEGER NOT NULL DEFAULT 0,
    UNIQUE (cruise, proc_number)
);
CREATE TABLE IF NOT EXISTS calibration_points (
    calibration_id INTEGER NOT NULL REFERENCES calibrations(id) ON DELETE CASCADE,
    "row" INTEGER NOT NULL,
    blank INTEGER NOT NULL DEFAULT 0,
    concentration_ug_l REAL,
    rb REAL,
    ra REAL,
    factor REAL,
    tau REAL,
    residual_pct REAL,
    round_trip_ug_l REAL,
    used_f INTEGER NOT NULL DEFAULT 0,
    used_tau INTEGER NOT NULL DEFAULT 0,
    excluded TEXT,
    excluded_tau TEXT,
    PRIMARY KEY (calibration_id, "row")
);
CREATE TABLE IF NOT EXISTS calibration_references (
    calibration_id INTEGER NOT NULL REFERENCES calibrations(id) ON DELETE CASCADE,
    standard TEXT NOT NULL,
    begin_value REAL,
    end_value REAL,
    PRIMARY KEY (calibration_id, standard)
);
)sql";

}  // namespace

void AddCalibrationSchema(sql::Database& db) {
    db.Execute(kTables);
    // NULL on every station saved before: F and tau typed by hand, no final values yet.
    AddColumn(db, "stations", "calibration_id", "INTEGER REFERENCES calibrations(id)");
    AddColumn(db, "stations", "final_f", "REAL");
    AddColumn(db, "stations", "final_tau", "REAL");
    AddColumn(db, "stations", "final_method", "TEXT");
    AddColumn(db, "stations", "pre_calibration_id", "INTEGER REFERENCES calibrations(id)");
    AddColumn(db, "stations", "post_calibration_id", "INTEGER REFERENCES calibrations(id)");
    AddColumn(db, "sample_rows", "final_chla_ug_l", "REAL");
    AddColumn(db, "sample_rows", "final_phaeo_ug_l", "REAL");
}

}  // namespace tavo
