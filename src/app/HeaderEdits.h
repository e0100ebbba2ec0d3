#pragma once

#include "model/Program.h"

namespace tavo {

// The header fields the analyst may change during a run: `txtStaInfo` 0 (Proc #, loads the typed
// station), 6 (starting sample number) and 7 (starting vial number). A click into one marks it
// edited; leaving it applies the edit. A text that is no whole number is refused with a message and
// the field shows its old value again.
void HeaderFieldEntered(Program& program, int field);
void HeaderFieldLeft(Program& program, int field);

}  // namespace tavo
