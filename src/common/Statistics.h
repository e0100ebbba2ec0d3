#pragma once

#include <optional>
#include <vector>

namespace tavo {

// The mean of values (none: not a number).
double Mean(const std::vector<double>& values);

// Standard deviation with n - 1; none for fewer than two values.
std::optional<double> SampleSd(const std::vector<double>& values);

}  // namespace tavo
