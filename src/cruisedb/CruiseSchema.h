#pragma once

#include "cruisedb/Sqlite.h"

namespace tavo {

inline constexpr int kCruiseSchemaVersion = 1;

// Creates the tables and the `samples` view in a new database; checks the version of an old one.
void ApplyCruiseSchema(sql::Database& db);

}  // namespace tavo
