#include "common/NumberOf.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tavo {

double NumberOf(std::string_view text) {
    std::string number;
    bool seenDigit = false;
    bool seenPoint = false;
    bool seenSign = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '+' || c == '-') && !seenSign && !seenDigit && !seenPoint) {
            seenSign = true;
            number += c;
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
    // strtod on a text of only sign, digits and one point; the "C" locale decimal point is ".".
    return std::strtod(number.c_str(), nullptr);
}

long RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    constexpr double kLimit = static_cast<double>(std::numeric_limits<long>::max() / 2);
    if (value > kLimit) return static_cast<long>(kLimit);
    if (value < -kLimit) return static_cast<long>(-kLimit);
    return static_cast<long>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

long WholeNumberOf(std::string_view text) { return RoundHalfEven(NumberOf(text)); }

}  // namespace tavo
