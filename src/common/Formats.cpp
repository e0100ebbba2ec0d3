#include "common/Formats.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tavo {
namespace {

int DecimalsOf(std::string_view pattern) {
    const auto point = pattern.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
}

// Rounds the plain decimal text digits "123.4567" (no sign) to the given decimals, halves up.
std::string RoundDecimalText(std::string digits, int decimals) {
    auto point = digits.find('.');
    if (point == std::string::npos) {
        point = digits.size();
        digits += '.';
    }
    std::string intPart = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    if (intPart.empty()) intPart = "0";
    const bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[decimals] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::string all = intPart + fraction;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    const std::size_t intDigits = all.size() - static_cast<std::size_t>(decimals);
    std::string result = all.substr(0, intDigits);
    const auto firstNonZero = result.find_first_not_of('0');
    result = firstNonZero == std::string::npos ? "0" : result.substr(firstNonZero);
    if (decimals > 0) result += "." + all.substr(intDigits);
    return result;
}

template <typename T>
std::string FormatShortest(T value, std::string_view pattern) {
    if (!std::isfinite(value)) value = 0;
    char buffer[512];  // fixed notation of the largest double: 309 digits
    const T magnitude = std::fabs(value);
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    if (error != std::errc()) return "0";
    std::string rounded = RoundDecimalText(std::string(buffer, end), DecimalsOf(pattern));
    const bool isZero = rounded.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !isZero) ? "-" + rounded : rounded;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
    return FormatShortest(value, pattern);
}

std::string Format(float value, std::string_view pattern) {
    return FormatShortest(value, pattern);
}

std::string FormatGeneral(float value) {
    // Plain decimals for the ordinary range: a criterion of 0.0005 reads "0.0005", not "5e-04".
    const float magnitude = std::fabs(value);
    const bool plain = value == 0.0f || (magnitude >= 1e-15f && magnitude < 1e15f);
    char buffer[64];
    auto [end, error] = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) return "0";
    return std::string(buffer, end);
}

}  // namespace tavo
