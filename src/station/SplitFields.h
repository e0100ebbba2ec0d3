#pragma once

#include <string_view>

#include "model/StationTable.h"

namespace tavo {

// Splits a base-file line into fields 0.. of record row `row` at runs of blanks, appending to what
// the fields hold. Leading blanks start no field; fields after the 14th are not stored.
// Returns the number of field breaks seen (so a line of n fields without trailing blank gives n - 1);
// a row outside 0..104 is refused and gives -1.
int SplitFields(StationRecords& records, std::string_view line, int row);

// The number of fields SplitFields finds in the line (stored or not): runs of non-blanks.
int CountFields(std::string_view line);

}  // namespace tavo
