#pragma once

#include <ostream>

#include "common/Paths.h"

namespace tavo {

// tavo --cruise-rebuild: the configured cruise's database anew from the station files, with a
// progress bar and a closing line of what was skipped and why. The exit code: 0 when the database
// was written, 1 when not.
int RunCruiseRebuild(const PathMapper& mapper, std::ostream& out);

}  // namespace tavo
