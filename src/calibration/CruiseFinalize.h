#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/Program.h"

namespace tavo {

struct FinalizeOutcome {
    bool done = false;
    std::string error;               // why nothing was changed
    std::vector<std::string> lines;  // what was done
};

// Done stations of all.
using FinalizeProgress = std::function<void(int done, int total)>;

// The cruise's final values: with an acceptable calibration before the first station and one
// after the last, F and tau are their mean (or, with interpolate, interpolated in time for each
// station); every sample's chlorophyll a and phaeopigment is computed again from its Rb, Ra,
// blank and volumes into the database's final columns, the long station exports get PostCalF,
// PostCalTau, AverCalF and AveCalTau, and the archive files are written from the final values,
// the SeaBASS header naming the calibrations. Station files and the values computed at sea stay
// as they are; running it again gives the same database. program holds the configuration.
FinalizeOutcome FinalizeCruise(Program& program, bool interpolate, const FinalizeProgress& progress = {});

}  // namespace tavo
