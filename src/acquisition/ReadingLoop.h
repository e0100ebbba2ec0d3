#pragma once

#include "app/Program.h"

namespace tavo {

// One pass of the reading loop, run on every arrival of serial data and every tick of a short
// timer. Does nothing while the loop is idle, a message box is open, a pass runs or reading is paused.
void RunPass(Program& program);

}  // namespace tavo
