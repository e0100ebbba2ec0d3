#include "station/StationFileLayout.h"

#include "common/Text.h"

namespace tavo {
namespace {

bool IsStoredReading(std::string_view text) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::optional<StoredSampleFields> FixedWidthSampleFields(std::string_view line) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    if (static_cast<int>(line.size()) != kStoredLineWidth) return std::nullopt;
    StoredSampleFields fields;
    std::size_t at = 0;
    for (int f = 0; f < kStoredSampleFields; ++f) {
        const auto width = static_cast<std::size_t>(kStoredFieldWidths[static_cast<std::size_t>(f)]);
        fields[static_cast<std::size_t>(f)] = Trim(line.substr(at, width));
        at += width;
        // A blank inside a field means the line was cut elsewhere.
        if (Contains(fields[static_cast<std::size_t>(f)], " ")) return std::nullopt;
    }
    if (fields[0] != "2" || fields[5] != "1" || fields[6] != "'1'") return std::nullopt;
    if (!IsStoredReading(fields[7]) || !IsStoredReading(fields[8])) return std::nullopt;
    return fields;
}

}  // namespace tavo
