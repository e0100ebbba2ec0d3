#pragma once

#include <optional>
#include <string>

#include "calibration/CalibrationRun.h"
#include "common/TextFiles.h"

namespace tavo {

struct RunRead {
    std::optional<CalibrationRun> run;
    std::string error;
};

// The saved CAL run procNumber of the data folder: its station file chlNNN (blanks and readings),
// the HTML report beside it (the copro standards) and its reading log (the solid standards as
// last shown while they were saved, and the run's date).
RunRead ReadCalibrationRun(const TextFiles& files, const std::string& dataPath, const std::string& procNumber);

}  // namespace tavo
