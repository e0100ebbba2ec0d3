#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavo {

inline constexpr int kConfigLines = 41;
// Where a line's comment starts when its value fits the 35-character value field.
inline constexpr std::size_t kCommentColumn = 35;
// The characters of a line the configuration editor shows and writes back.
inline constexpr int kEditorWidth = 34;

// The configuration file and the history copies beside it (history name + processing number).
inline constexpr std::string_view kConfigurationPath = "c:\\tavo\\tavo.cfg";
inline constexpr std::string_view kConfigurationHistoryPrefix = "c:\\tavo\\tavo.";

// The 41 lines of tavo.cfg, each held whole, comment included.
struct Configuration {
    std::array<std::string, kConfigLines> lines;
};

// The first width characters of line n, blanks trimmed; "" for an index outside 0..40.
std::string ConfigValue(const Configuration& configuration, int n, int width);

// The whole value of line n when it runs on past its first width characters, so that a reader of
// that width would take a cut one; empty when the value fits.
std::string ValuePastField(const Configuration& configuration, int n, int width);

// Replaces the value of line n in memory by text padded to width on side "L" or "R" (never
// shortened). The old value goes whole, also where it ran past width; the comment keeps its column
// (at least one blank behind a longer value), and one an overlong value pushed right comes back to
// character 36. Nothing is kept of an old line of width characters or fewer. False for a bad index.
bool SetConfigValue(Configuration& configuration, int n, std::string_view text, int width,
                    std::string_view side);

}  // namespace tavo
