#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/CalibrationMath.h"
#include "common/TextFiles.h"
#include "model/Program.h"

namespace tavo {

// calibration.cfg in the program home: "estimator = origin|mean|intercept", "min_points = 4",
// "final_values = mean|interpolate". A missing file or key keeps the default.
inline constexpr std::string_view kCalibrationSettingsPath = "c:\\tavo\\calibration.cfg";
struct CalibrationConfig {
    CalibrationSettings settings;
    bool interpolateFinalValues = false;
};
CalibrationConfig LoadCalibrationConfig(const TextFiles& files);

struct CalibrateRequest {
    std::string procNumber;  // "990" (or "990" written shorter, padded)
    std::string sheetPath;   // a native file; empty: calibrations/CRUISE_NNN.cal of the program home
    std::optional<Estimator> estimator;  // over the settings file's
    bool accept = false;
};

struct CalibrateOutcome {
    bool done = false;  // computed, acceptable, and everything written
    std::string error;  // the reason it was refused or failed; nothing was written for bad input
    std::vector<std::string> summary;
    std::optional<CalibrationResult> result;
    std::optional<CalibrationRun> run;
    std::optional<CalibrationSheet> sheet;
    std::string sheetPath;   // the program path the sheet was read from
    std::string reportPath;  // the HTML page, when written
    bool accepted = false;
};

// The sheet of a CAL run: request.sheetPath, else calibrations/CRUISE_NNN.cal of the program home.
std::string CalibrationSheetPathOf(const Program& program, const CalibrateRequest& request);

// Calibrates CAL run request.procNumber of the configured data folder from its sheet: computes,
// writes the report page and text and the cruise database's record, and with accept also
// configuration lines 7 and 8 through the configuration save, after the history copy of tavo.cfg
// under the CAL run's number. Bad input, or accepting what the gate refuses, writes nothing; a
// calibration the gate refuses and not asked to be accepted is still reported and recorded.
// program holds the configuration (DataPath and CruiseCode set from it).
CalibrateOutcome CalibrateRun(Program& program, const CalibrateRequest& request);

// The processing number as three digits; "" when the text is no whole number from 0 to 999.
std::string ProcNumberText(std::string_view text);

}  // namespace tavo
