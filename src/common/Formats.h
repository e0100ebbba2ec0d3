#pragma once

#include <string>
#include <string_view>

namespace tavo {

// The fixed formats of the program: "#0.000", "#0.0000", "0.0000", "##0.000", "0.00", "#####0".
// Halves round away from zero, decided on the decimal value as the user sees it: a float
// that holds 0.00125 rounds as 0.00125, not as 0.0012499...
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);

// The general number format: the shortest plain decimal text that reads back as the same float
// ("0.01", "0.0005").
std::string FormatGeneral(float value);

namespace fmt {
inline constexpr std::string_view kRaw = "#0.000";          // raw readings
inline constexpr std::string_view kAverage = "#0.0000";     // averages and saved readings
inline constexpr std::string_view kDeviation = "0.0000";    // standard deviation
inline constexpr std::string_view kPigment = "##0.000";     // chlorophyll and phaeopigment
inline constexpr std::string_view kAcidRatio = "0.00";      // acid ratio
inline constexpr std::string_view kCounter = "#####0";      // read counter
}  // namespace fmt

}  // namespace tavo
