#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kStandardsUnreadableTitle = "Standards file unreadable!";

// The average of the values in the StandardReadFile of suffix, "#0.0000"; "0.000" when the file is
// missing or holds no line of two or more characters. A file that is there but cannot be read is
// said so, and gives "0.000" too.
std::string AverageStandardReads(Program& program, std::string_view suffix);

}  // namespace tavo
