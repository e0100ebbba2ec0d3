#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The sample line of a station file written back after a run: nine fields, each right-justified in
// its width: "2", S#, Dpt, FilV, ExV, "1", "'1'", Rb and Ra (10000 times the reading).
inline constexpr int kStoredSampleFields = 9;
inline constexpr std::array<int, kStoredSampleFields> kStoredFieldWidths = {1, 4, 5, 5, 3, 4, 4, 8, 8};
inline constexpr int kStoredLineWidth = 42;  // the widths added up
inline constexpr int kStoredSampleWidth = kStoredFieldWidths[1];
inline constexpr int kStoredDepthWidth = kStoredFieldWidths[2];
inline constexpr int kStoredFilVWidth = kStoredFieldWidths[3];
inline constexpr int kStoredExVWidth = kStoredFieldWidths[4];
inline constexpr int kStoredReadingWidth = kStoredFieldWidths[7];

using StoredSampleFields = std::array<std::string, kStoredSampleFields>;

// The fields of a sample line cut at the layout's widths, for a line that blanks do not split into
// its nine fields: earlier versions put no blank before a field that fills its width, so a depth
// "100.5" runs into the bottle number ("  09100.5"). Nothing when the line is not of that layout
// (another length, or its fixed fields "2", "1" and "'1'" and its readings not where they belong).
std::optional<StoredSampleFields> FixedWidthSampleFields(std::string_view line);

}  // namespace tavo
