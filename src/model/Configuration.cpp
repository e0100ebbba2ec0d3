#include "model/Configuration.h"

#include "common/Text.h"

namespace tavo {
namespace {

bool ValidLine(int n) {
    return n >= 0 && n < kConfigLines;
}

}  // namespace

std::string ConfigValue(const Configuration& configuration, int n, int width) {
    if (!ValidLine(n) || width <= 0) return {};
    return Trim(Left(configuration.lines[static_cast<std::size_t>(n)], static_cast<std::size_t>(width)));
}

bool SetConfigValue(Configuration& configuration, int n, std::string_view text, int width,
                    std::string_view side) {
    if (!ValidLine(n)) return false;
    std::string& line = configuration.lines[static_cast<std::size_t>(n)];
    const std::size_t keepFrom = width > 0 ? static_cast<std::size_t>(width) : 0;
    // A hand-edited line shorter than the field keeps nothing of itself: the padded value alone.
    const std::string rest = line.size() > keepFrom ? line.substr(keepFrom) : std::string();
    line = PadText(text, width, side, "S") + rest;
    return true;
}

}  // namespace tavo
