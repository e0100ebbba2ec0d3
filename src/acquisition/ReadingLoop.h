#pragma once

#include "model/Program.h"

namespace tavo {

// Entered whenever a step starts reading: marks the loop running and restarts its per-run state
// (ReadCount, RingIndex, AwaitingRa, RunningSd, OffscaleLimit). Returns at once: the host runs the passes.
void RunReadingLoop(Program& program);

// One pass of the reading loop, run on every arrival of serial data and every tick of a short
// timer. Does nothing while the loop is idle, a message box is open, a pass runs or reading is paused;
// ends the loop when the step is "&Start".
void RunPass(Program& program);

// How long until a pass would say that the open port sends nothing (a pass must run then, though
// nothing arrives); -1 when no such pass is due.
long long MsUntilSilenceNotice(Program& program);

}  // namespace tavo
