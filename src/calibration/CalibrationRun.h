#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavo {

// One row of a saved CAL run: the readings before and after the acid, none for a skipped one.
struct RunReading {
    int row = 0;
    std::optional<double> rb;
    std::optional<double> ra;
};

// A solid or copro standard read in the run, kept with the calibration as the reference for drift.
struct RunStandard {
    std::string name;  // "Low Standard", "Copro 3-1"
    std::optional<double> begin;
    std::optional<double> end;
};

// What the calibration takes from a CAL run's saved files.
struct CalibrationRun {
    std::string procNumber;   // "990"
    std::string lineStation;  // the station name, holding "CAL"
    std::string fluorometer;
    std::optional<double> beginBlank;
    std::optional<double> endBlank;  // only when it was read apart from the begin blank
    std::vector<RunReading> rows;    // table rows 1.. in order
    std::vector<RunStandard> standards;
    std::string runDate;  // the run's last logged reading, ISO 8601 local time; "" when unknown
};

// "CAL" in the station name, whatever the case.
bool IsCalibrationRunName(const std::string& lineStation);

}  // namespace tavo
