#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kFirstCopro = "1";
inline constexpr std::string_view kSecondCopro = "2";

// Appends a saved blank, standard or copro value to its standards read file, chosen by RunMode:
// "BLANK" the blank file, "STANDARD" the solid-standard file, "COPROS" and "SAMPLE" the file of the
// first (which "1") or second (which "2") copro. A failed write says so in the instructions and asks
// to try again; Cancel drops the value, which stays in its box.
void AppendStandardRead(Program& program, const std::string& value, std::string_view which = "");

}  // namespace tavo
