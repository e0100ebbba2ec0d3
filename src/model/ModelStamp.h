#pragma once

#include <cstdint>

namespace tavo {

struct Program;

// A fingerprint of what the windows show and what a pass of the reading loop works on: every
// screen's controls, the station table and counters, the reader's and the run's state, the strip
// chart's bars and the questions asked so far. Equal stamps: nothing of it changed, so the windows
// need no refresh and a pass that left the stamp as it found it would do nothing more on a second go.
std::uint64_t ModelStamp(const Program& program);

}  // namespace tavo
