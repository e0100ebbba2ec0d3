#pragma once

#include "cruisedb/Sqlite.h"

namespace tavo {

inline constexpr int kCruiseSchemaVersion = 3;  // 2: the read times of Rb and Ra
// 3: the calibrations, each station's calibration and final values (a step of its own)
inline constexpr int kCalibrationSchemaVersion = 3;

// Creates the tables and the `samples` view in a new database; brings an older one up to date;
// refuses one of a newer program.
void ApplyCruiseSchema(sql::Database& db);

}  // namespace tavo
