#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kQuitRunQuestion = "Do You Want to Quit? Y/N";
inline constexpr std::string_view kStepPause = "&Pause";
inline constexpr std::string_view kStepResume = "&Resume";
inline constexpr std::string_view kPausedInstruction = "Sample read suspended, click [Resume] to continue";

// "&Pause" suspends the reading (no pass reads or evaluates) until "&Resume" is pressed.
void PauseOrResume(Program& program);
// Clears a pause without a press: the reading goes on and the button reads "&Pause" again.
void EndPause(Program& program);

// "&Back": the sequence one step back by the step; mode, row, cells and boxes stay.
void StepBack(Program& program);

// "S&kip": the current sample, blank, standard or copro is skipped, by the mode.
void SkipCurrent(Program& program);

// "&Quit": asks, then closes the port and ends the program; nothing is saved.
void QuitRun(Program& program);

}  // namespace tavo
