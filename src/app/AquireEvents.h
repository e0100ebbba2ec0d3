#pragma once

#include "model/Program.h"

namespace tavo {

// Sets the acquisition screen's handlers: the action button, the mode options and the screen-level
// key handler that sees every key before the focused control.
void InstallAquireHandlers(Screen& screen);

// The screen's own key handling; true when the key goes no further.
bool AquireKey(Program& program, const std::string& key);

}  // namespace tavo
