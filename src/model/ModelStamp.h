#pragma once

#include <cstdint>

namespace tavo {

struct Program;

// Fingerprints of the models. Equal stamps: nothing of it changed.
struct ModelStamp {
    // What the windows show: every screen's controls, the station table and counters, the strip
    // chart's bars. Unchanged, the windows need no refresh.
    std::uint64_t shown = 0;
    // That, and what a pass of the reading loop works on besides: the reader's and the run's
    // state, the station records, the questions asked so far. A pass that left it as it found it
    // would do nothing more on a second go.
    std::uint64_t whole = 0;

    friend bool operator==(const ModelStamp&, const ModelStamp&) = default;
};

ModelStamp StampOf(const Program& program);

}  // namespace tavo
