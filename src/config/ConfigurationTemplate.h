#pragma once

#include <array>
#include <string>

#include "model/Configuration.h"

namespace tavo {

// Width of the value field of a template line; the comment starts at the next character.
inline constexpr int kValueFieldWidth = 35;

// The built-in tavo.cfg: each value padded to the value field, then its comment.
std::array<std::string, kConfigLines> ConfigurationTemplate();

}  // namespace tavo
