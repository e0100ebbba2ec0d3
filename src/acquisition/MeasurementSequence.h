#pragma once

#include "app/Program.h"

namespace tavo {

// A press of the action button `Command1` (mouse, or the space bar while it has the focus).
void PressAction(Program& program);

}  // namespace tavo
