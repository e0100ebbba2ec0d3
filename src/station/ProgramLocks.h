#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

// Two programs on one data folder would interleave their station files and reading logs, and cut
// back each other's lines: each takes a lock file in its program home and in its data folder.
inline constexpr std::string_view kLockFileName = "tavo.lock";
inline constexpr std::string_view kHomeLockPath = "c:\\tavo\\tavo.lock";
inline constexpr std::string_view kProgramRunningTitle = "TAvo is already running";
inline constexpr std::string_view kUnlockableTitle = "Folder cannot be locked";

// Takes the lock of the program home, at start. Held by another program, the analyst is told which
// lock, host and process: OK tries again, Cancel ends this program. Where no lock can be taken at
// all (no locks on that file system, a link at the lock file's name) the analyst is told so once:
// Yes works on without it, No ends this program. False when it ends.
bool LockProgramHome(Program& program);

// The same for the data folder (DataPath), at every station load; the lock of a data folder left
// is let go. A folder that is not there is not locked.
bool LockDataFolder(Program& program);

}  // namespace tavo
