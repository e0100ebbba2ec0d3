#pragma once

#include <functional>

namespace tavo {

// A test's hold on the cruise database's file calls, as FileCalls is for the text files: while a
// check is set, every open, write, sync, truncate and delete asks it first and fails when it says
// no (a full disk, a pulled share, or the program killed at that call).
using FileCallCheck = std::function<bool()>;
void SetCruiseFileCallCheck(FileCallCheck check);  // empty: SQLite's own calls, unchecked
// The name of the checked file layer while a check is set, else nothing (SQLite's default).
const char* CruiseDatabaseVfs();

}  // namespace tavo
