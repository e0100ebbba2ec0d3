#include "common/NumberOf.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace tavo {

double NumberOf(std::string_view text) {
    std::string number;
    bool negative = false;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenSign = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '+' || c == '-') && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            negative = c == '-';
        } else if (c >= '0' && c <= '9') {
            seenDigit = true;
            number += c;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            number += c;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;
    // from_chars reads "." whatever the locale the windows set; strtod would not.
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large when a digit other than 0 stands before the point, else too small to hold.
        const std::string whole = number.substr(0, number.find('.'));
        value = whole.find_first_not_of('0') != std::string::npos ? std::numeric_limits<double>::max() : 0.0;
    }
    return (negative && value != 0.0) ? -value : value;
}

long RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kLimit = static_cast<double>(std::numeric_limits<long>::max() / 2);
    if (value > kLimit) return static_cast<long>(kLimit);
    if (value < -kLimit) return static_cast<long>(-kLimit);
    return static_cast<long>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

long WholeNumberOf(std::string_view text) {
    return RoundHalfEven(NumberOf(text));
}

}  // namespace tavo
