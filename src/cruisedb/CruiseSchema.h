#pragma once

#include "cruisedb/Sqlite.h"

namespace tavo {

inline constexpr int kCruiseSchemaVersion = 2;  // 2: the read times of Rb and Ra

// Creates the tables and the `samples` view in a new database; brings an older one up to date;
// refuses one of a newer program.
void ApplyCruiseSchema(sql::Database& db);

}  // namespace tavo
