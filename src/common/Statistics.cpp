#include "common/Statistics.h"

#include <cmath>
#include <numeric>

namespace tavo {

double Mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

std::optional<double> SampleSd(const std::vector<double>& values) {
    if (values.size() < 2) return std::nullopt;
    const double mean = Mean(values);
    double squares = 0;
    for (const double v : values) squares += (v - mean) * (v - mean);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

}  // namespace tavo
