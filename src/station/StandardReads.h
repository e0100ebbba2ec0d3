#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

// The average of the values in the StandardReadFile of suffix, "#0.0000"; "0.000" when the file is
// missing or holds no line of two or more characters.
std::string AverageStandardReads(const Program& program, std::string_view suffix);

}  // namespace tavo
