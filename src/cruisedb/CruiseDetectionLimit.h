#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cruisedb/Sqlite.h"

namespace tavo {

// The detection limit of chlorophyll a that the cruise's accepted calibrations established (the
// first, in the order they were made, that had enough blanks for one), in ug/L of extract; none
// yet. cruise: the code as the database keeps it.
std::optional<double> CalibrationDetectionLimit(sql::Database& db, const std::string& cruise);

// That limit for the archive files, which give one limit per cruise in ug/L of water: the largest
// it becomes over the cruise's samples (lab runs left out) by their extract and filtered volumes,
// so that no value written as measured lies below its own sample's limit. None without a
// calibration's limit or without a sample that has both volumes, and when the database cannot be
// read (why set). cruise: the code as the program keeps it.
std::optional<double> CruiseDetectionLimitInWater(const std::filesystem::path& file, std::string_view cruise,
                                                  std::string* why = nullptr);

}  // namespace tavo
