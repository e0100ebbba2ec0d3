#pragma once

#include "app/Program.h"

namespace tavo {

// One tick of the log timer: the timer line into the reading log and its backup copy.
void WriteLogLine(Program& program);

}  // namespace tavo
