#pragma once

#include <string>
#include <string_view>

namespace tavo {

// A text of the program (Windows-1252 bytes) as the cruise database keeps it: UTF-8, every control
// character a blank, so that any reader (sqlite3, pandas, R) takes every row.
std::string StoredText(std::string_view programText);

// A text an older program left in the database: kept when it is UTF-8 already, else read as the
// Windows-1252 bytes it was written in; control characters blanked.
std::string StoredTextOfOld(std::string_view text);

// Lab and calibration runs are not casts: a station name holding "LAB" or "CAL" (any case), or a
// processing number of 990 and up, as the program counts its lab and test runs.
bool IsLabOrCalRun(std::string_view lineStation, std::string_view procNumber);

}  // namespace tavo
