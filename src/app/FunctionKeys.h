#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kHelpText = "Help is not available yet, look at tips with mouseover";
inline constexpr std::string_view kSaveQuestion = "Do you want to save the datalog?";
inline constexpr std::string_view kSaveTitle = "Save Data?";
inline constexpr std::string_view kResetQuestion = "This will reset the program! Y/N?";
inline constexpr std::string_view kResetTitle = "Reset Program?";

// F1..F10 on the acquisition screen, whatever control has the focus. False for other keys.
bool FunctionKey(Program& program, const std::string& key);

// The space bar before the focused control receives it: from "S&tandby" or "&Start" to the load
// step of the selected mode option.
void SpaceBar(Program& program);

// F2: asks, saves the station and records it in the configuration, then waits for the next blank.
void SaveDatalog(Program& program);
// F10: asks, empties the station and runs the screen set-up again, which shows the login.
void ResetProgram(Program& program);

}  // namespace tavo
