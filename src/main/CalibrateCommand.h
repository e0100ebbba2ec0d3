#pragma once

#include <iosfwd>
#include <string>

#include "calibration/CalibrateRun.h"
#include "common/Paths.h"

namespace tavo {

// tavo --calibrate NNN: calibrates a saved CAL run from its sheet and says what came of it on out.
// 0 when the calibration is acceptable and everything was written, 1 with the reason otherwise.
int RunCalibrateCommand(const PathMapper& mapper, const CalibrateRequest& request, std::ostream& out);

// tavo --cruise-finalize: the cruise's final values from the calibrations before and after it.
int RunCruiseFinalizeCommand(const PathMapper& mapper, std::ostream& out);

}  // namespace tavo
