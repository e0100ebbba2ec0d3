#include "model/Configuration.h"

#include <algorithm>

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

std::string ValuePastField(const Configuration& configuration, int n, int width) {
    if (!ValidLine(n) || width <= 0) return {};
    const std::string& line = configuration.lines[static_cast<std::size_t>(n)];
    const std::size_t field = static_cast<std::size_t>(width);
    if (line.size() <= field || line[field - 1] == ' ' || line[field] == ' ') return {};
    const std::size_t start = line.find_first_not_of(' ');
    return line.substr(start, line.find(' ', field) - start);
}

bool SetConfigValue(Configuration& configuration, int n, std::string_view text, int width,
                    std::string_view side) {
    if (!ValidLine(n)) return false;
    std::string& line = configuration.lines[static_cast<std::size_t>(n)];
    const std::string value = PadText(text, width, side, "S");
    const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
    // A hand-edited line shorter than the field keeps nothing of itself: the padded value alone.
    if (line.size() <= field) {
        line = value;
        return true;
    }
    // The old value ends where it ends, not at the field's width: one that ran past the field (a
    // longer value written before) goes whole, so no digit of it is left behind the new one.
    std::size_t end = field;
    if (end > 0 && line[end - 1] != ' ')
        while (end < line.size() && line[end] != ' ') ++end;
    const std::size_t blanks = line.find_first_not_of(' ', end);
    const std::string comment = blanks == std::string::npos ? std::string() : line.substr(blanks);
    std::size_t column = blanks == std::string::npos ? line.size() : blanks;
    // The comment keeps its column; one pushed right by an overlong value comes back to it.
    if (end > field) column = std::min(column, kCommentColumn);
    if (!comment.empty()) column = std::max(column, value.size() + 1);
    line = value + std::string(column > value.size() ? column - value.size() : 0, ' ') + comment;
    return true;
}

}  // namespace tavo
