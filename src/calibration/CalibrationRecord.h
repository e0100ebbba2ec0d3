#pragma once

#include <string>

#include "calibration/CalibrationMath.h"
#include "cruisedb/CruiseCalibration.h"

namespace tavo {

// The cruise database's record of a calibration: the sheet, every point, the estimators, the verdict.
CruiseCalibration CalibrationRecord(const std::string& cruise, const std::string& sheetFile,
                                    const CalibrationSheet& sheet, const CalibrationRun& run,
                                    const CalibrationResult& result, bool accepted);

}  // namespace tavo
