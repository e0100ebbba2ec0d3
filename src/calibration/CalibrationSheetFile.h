#pragma once

#include <string>

#include "calibration/CalibrationSheet.h"
#include "common/TextFiles.h"

namespace tavo {

// Reads and parses the sheet at path (a program path); the error names a missing or bad file.
SheetParse LoadCalibrationSheet(const TextFiles& files, const std::string& path);

// Writes the sheet whole, in place of the old one or not at all; makes the folder when missing.
bool SaveCalibrationSheet(const TextFiles& files, const std::string& path, const CalibrationSheet& sheet,
                          const std::string& procNumber);

}  // namespace tavo
