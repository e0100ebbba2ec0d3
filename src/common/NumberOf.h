#pragma once

#include <string_view>

namespace tavo {

// The one way field, cell and file texts become numbers: the leading number of the text
// (sign, digits, "." whatever the locale; blanks inside are skipped), 0 when there is none.
double NumberOf(std::string_view text);

// NumberOf rounded to the nearest whole number, halves to the even neighbour.
long WholeNumberOf(std::string_view text);

// Rounds halves to the even neighbour, as the whole-number readers do.
long RoundHalfEven(double value);

}  // namespace tavo
