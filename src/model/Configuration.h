#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavo {

inline constexpr int kConfigLines = 41;

// The configuration file and the history copies beside it (history name + processing number).
inline constexpr std::string_view kConfigurationPath = "c:\\tavo\\tavo.cfg";
inline constexpr std::string_view kConfigurationHistoryPrefix = "c:\\tavo\\tavo.";

// The 41 lines of tavo.cfg, each held whole, comment included.
struct Configuration {
    std::array<std::string, kConfigLines> lines;
};

// The first width characters of line n, blanks trimmed; "" for an index outside 0..40.
std::string ConfigValue(const Configuration& configuration, int n, int width);

// Replaces the first width characters of line n in memory: text padded to width on side "L" or "R",
// never shortened, followed by the old line from character width + 1 on (nothing when the old line
// is shorter than width). False for a bad index.
bool SetConfigValue(Configuration& configuration, int n, std::string_view text, int width,
                    std::string_view side);

}  // namespace tavo
