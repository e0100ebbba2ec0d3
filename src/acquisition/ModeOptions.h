#pragma once

#include "model/Program.h"

namespace tavo {

// Selects mode option index (0..3) of the acquisition screen. Selecting an option that was not
// selected applies its effects (mode, step, instruction, tool tip); the selected one changes nothing.
void SelectModeOption(Program& program, int index);
// The analyst clicked option index: the option is already marked selected by the click.
void ModeOptionClicked(Program& program, int index);

}  // namespace tavo
