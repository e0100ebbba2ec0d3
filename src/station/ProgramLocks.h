#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

// Two programs on one data folder would interleave their station files and reading logs, and cut
// back each other's lines: each takes a lock file in its program home and in its data folder.
inline constexpr std::string_view kLockFileName = "tavo.lock";
inline constexpr std::string_view kHomeLockPath = "c:\\tavo\\tavo.lock";
inline constexpr std::string_view kProgramRunningTitle = "TAvo is already running";

// Takes the lock of the program home, at start. Held by another program, the analyst is told which
// lock, host and process: OK tries again, Cancel ends this program. False when it ends.
bool LockProgramHome(Program& program);

// The same for the data folder (DataPath), at every station load; the lock of a data folder left
// is let go. A folder where no lock file can be made is worked in without one.
bool LockDataFolder(Program& program);

}  // namespace tavo
