/*
 * Reads and rewrites the port line in its two layouts: a number in a fixed-width field, or a
 * device path that runs to the first blank. A leading slash decides between them, so PortNumber
 * and PortDevice need only the result of PortValue.
 */
#include "config/PortSetting.h"

#include <algorithm>

#include "common/NumberOf.h"
#include "common/Text.h"
#include "config/ConfigurationTemplate.h"

namespace tavo {
namespace {

constexpr int kPortWidth = 30;
constexpr std::string_view kBlanks = " \t";

// The line's first word and what follows it, leading blanks of both taken off.
std::pair<std::string_view, std::string_view> SplitLine(std::string_view line) {
    // A search that finds nothing gives npos; the min turns it into the line's length, so a blank
    // line yields two empty views instead of a cut past its end.
    const std::size_t start = std::min(line.find_first_not_of(kBlanks), line.size());
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(kBlanks), line.size());
    std::string_view rest = line.substr(end);
    rest.remove_prefix(std::min(rest.find_first_not_of(kBlanks), rest.size()));
    return {line.substr(0, end), rest};
}

}  // namespace

bool IsDevicePath(std::string_view value) {
    return !value.empty() && value.front() == '/';
}

std::string PortValue(const Configuration& configuration) {
    const std::string_view word = SplitLine(configuration.lines[kPortLine]).first;
    if (IsDevicePath(word)) return std::string(word);
    return ConfigValue(configuration, kPortLine, kPortWidth);
}

int PortNumber(const Configuration& configuration) {
    const std::string value = PortValue(configuration);
    if (IsDevicePath(value)) return 0;
    // Clamped before the cast to int: 40000 becomes 32767.
    return static_cast<int>(std::clamp<long>(WholeNumberOf(value), -32768, 32767));
}

std::string PortDevice(const Configuration& configuration) {
    const std::string value = PortValue(configuration);
    if (IsDevicePath(value)) return value;
    return "/dev/ttyS" + std::to_string(PortNumber(configuration) - 1);
}

void SetPortValue(Configuration& configuration, std::string_view value) {
    std::string& line = configuration.lines[kPortLine];
    const auto [word, rest] = SplitLine(line);
    // A number, as every line, fills the value field; a device path may have pushed the comment on.
    if (!IsDevicePath(word)) {
        SetConfigValue(configuration, kPortLine, value, kEditorWidth, "R");
        return;
    }
    // Copied because word and rest are views into line, which is overwritten below. Padding needs
    // a value under 35 characters: 34 leaves one blank before the comment, 35 would leave none and
    // so gets its own.
    const std::string comment(rest);
    std::string text(value);
    if (comment.empty())
        line = text;
    else if (static_cast<int>(text.size()) < kValueFieldWidth)
        line = PadText(text, kValueFieldWidth, "R") + comment;
    else
        line = text + " " + comment;
}

}  // namespace tavo
