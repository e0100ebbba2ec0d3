#pragma once

#include "app/Program.h"

namespace tavo {

// Shows the What's Next dialog without waiting for it.
void OpenWhatsNext(Program& program);

}  // namespace tavo
