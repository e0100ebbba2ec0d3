#pragma once

#include <cstdlib>

namespace tavo::bench {

// How long the CPU benchmarks measure: TAVO_BENCH_SECONDS when it is a positive number, else 30.
inline int MeasuredSeconds() {
    const char* text = std::getenv("TAVO_BENCH_SECONDS");
    const int seconds = text ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 30;
}

}  // namespace tavo::bench
