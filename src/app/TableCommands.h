#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kRelocateQuestion =
    "Do you want to reset the sample logging to this cell?  Y/N";
inline constexpr std::string_view kRelocateTitle = "Moving Data Aquistion to selected cell.";
inline constexpr std::string_view kRelocateWarning =
    "Do not use double-clicking to skip samples - use [Skip]; continue edit? Yes to continue, No to cancel "
    "(then click [Skip])";
inline constexpr std::string_view kRelocateWarningTitle =
    "Do not use the double-click relocate feature to skip samples!";

// A key typed while the station table has the focus: a character 32..126 ("Space" is 32) goes at
// the end of the current cell, Backspace takes the last one off. False for other keys.
// The column titles are not edited. A character that would make S#, Dpt, FilV, Rb or Ra a value
// its station-file column cannot keep is refused with a message.
bool TypeIntoTable(Program& program, const std::string& key);

// A double click on a cell: after two questions the measurement goes on at the cell's row, at its
// Rb or its Ra by the column.
void RelocateToCurrentCell(Program& program);

}  // namespace tavo
