#pragma once

#include "cruisedb/Sqlite.h"

namespace tavo {

// The calibrations of the cruise and their points, and on every station the calibration that gave
// its F and tau and its final values. Adds only what is missing, so that it may run on a database
// at any earlier schema; the caller holds the transaction.
void AddCalibrationSchema(sql::Database& db);

}  // namespace tavo
