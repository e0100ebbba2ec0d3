#include "output/QcFlag.h"

#include <array>

namespace tavo {
namespace {

// The flag for a ratio outside [low[i], high[i]] for the first i of "****", "***", "**", "*".
struct Band {
    std::array<double, 4> high;
    std::array<double, 4> low;
};

constexpr Band kDeep{{1.9, 1.8, 1.7, 1.6}, {0.7, 0.8, 0.9, 1.0}};             // over 120 m
constexpr Band kMid{{2.05, 1.95, 1.85, 1.75}, {0.8, 0.9, 1.0, 1.1}};          // over 80 to 120 m
constexpr Band kShallow{{2.15, 2.05, 1.95, 1.85}, {1.15, 1.25, 1.35, 1.45}};  // over 40 to 80 m
constexpr Band kSurface{{2.3, 2.2, 2.1, 2.0}, {1.3, 1.4, 1.5, 1.6}};          // 1 to 40 m

std::string FlagIn(const Band& band, double ratio) {
    for (std::size_t i = 0; i < 4; ++i)
        if (ratio > band.high[i] || ratio < band.low[i]) return std::string(4 - i, '*');
    return {};
}

}  // namespace

std::string QcFlag(int depth, double acidRatio) {
    // Deep water is flagged only outside 1.0..1.5, mid water only outside 1.5..2.0.
    if (depth > 120 && (acidRatio > 1.5 || acidRatio < 1.0)) return FlagIn(kDeep, acidRatio);
    if ((acidRatio > 2.0 || acidRatio < 1.5) && depth > 80 && depth <= 120) return FlagIn(kMid, acidRatio);
    if (depth > 40 && depth <= 80) return FlagIn(kShallow, acidRatio);
    if (depth > 0 && depth <= 40) return FlagIn(kSurface, acidRatio);
    return {};
}

}  // namespace tavo
