#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavo {

inline constexpr int kConfigLines = 41;

// The 41 lines of tavo.cfg, each held whole, comment included.
struct Configuration {
    std::array<std::string, kConfigLines> lines;
};

// The first width characters of line n, blanks trimmed; "" for an index outside 0..40.
std::string ConfigValue(const Configuration& configuration, int n, int width);

// Replaces the first width characters of line n in memory: text padded to width on side "L" or "R",
// never shortened, followed by the old line from character width + 1 on. False for a bad index.
bool SetConfigValue(Configuration& configuration, int n, std::string_view text, int width, std::string_view side);

}  // namespace tavo
