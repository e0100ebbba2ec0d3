#pragma once

#include <cstdlib>

namespace tavo::bench {

// How long the CPU benchmarks measure: TAVO_BENCH_SECONDS when it is a positive number, else
// their own length (30 s unless they say).
inline int MeasuredSeconds(int fallback = 30) {
    const char* text = std::getenv("TAVO_BENCH_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : fallback;
}

}  // namespace tavo::bench
