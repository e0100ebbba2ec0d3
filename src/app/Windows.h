#pragma once

#include "model/Program.h"

namespace tavo {

// Attaches the windows that the subsystems open by request (What's Next, the creation form, the
// recalculate dialog). Every program object gets them before its first event.
void AttachWindows(Program& program);

}  // namespace tavo
