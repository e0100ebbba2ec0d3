#pragma once

#include <array>
#include <string>

#include "model/StationTable.h"

namespace tavo {

// The 14 cell texts of one station-table row with leading and trailing blanks removed: what the
// station file, the report and the exports of a save are written from.
using RowTexts = std::array<std::string, kTableColumns>;

RowTexts TrimmedRowTexts(const StationTable& table, int row);

}  // namespace tavo
