#pragma once

#include "app/Program.h"

namespace tavo {

// Builds the main menu and runs its start-up: configuration, the last station run, derived values.
void LoadMainMenu(Program& program);

}  // namespace tavo
