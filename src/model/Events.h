#pragma once

#include <string>

#include "model/Program.h"

namespace tavo {

// The events a window or a script delivers to a screen, in the order a user makes them.
// Each runs the screen's handler; the views refresh from the models afterwards.

// Presses a button, selects an option (the others of its array are cleared), toggles a check box.
void Click(Program& program, Screen& screen, Control& control);
void DblClick(Program& program, Screen& screen, Control& control);
// A key reaches the screen's own handler first, then the focused control:
// "F1".."F10", "Space", "Enter", "Escape", "Backspace" or one character.
void KeyPress(Program& program, Screen& screen, const std::string& key);
// Replaces a box's text as if typed.
void TypeText(Program& program, Screen& screen, Control& control, const std::string& text);
// The focus moves into a box; the box that had it loses it first.
void EnterControl(Program& program, Screen& screen, Control& control);
void LeaveControl(Program& program, Screen& screen, Control& control);

}  // namespace tavo
