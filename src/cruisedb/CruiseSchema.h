#pragma once

#include "cruisedb/Sqlite.h"

namespace tavo {

// 2: the read times of Rb and Ra; 3: UTF-8 texts, lab runs marked, the bottles' trip times, the
// calibrations with each station's calibration and final values; 4: the stations' revisions.
inline constexpr int kCruiseSchemaVersion = 5;

// Creates the tables and the `samples` view in a new database; brings an older one up to date;
// refuses one of a newer program.
void ApplyCruiseSchema(sql::Database& db);

}  // namespace tavo
