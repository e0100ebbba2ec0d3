#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kLoginCaption = "Login";
inline constexpr std::string_view kInvalidUserName = "Invalid User Name, try again!";
inline constexpr std::string_view kNoDataFolder =
    "The data folder is not set: line 3 of tavo.cfg is empty. Set it to the folder for the station "
    "files, then start TAvo again.";

// Builds the operator login `frmLogin`: the initials box `Combo1`, "OK" (`cmdOK`, Enter) and
// "Quit" (`cmdCancel`, Escape), with its handlers. The initials list is filled by the screen set-up.
void BuildLoginScreen(Screen& screen);

// Loads the dialog when it is not loaded yet.
Screen& LoginScreen(Program& program);
Control& LoginInitialsBox(Program& program);  // Combo1

// Shows the dialog without waiting; the acquisition screen is hidden while it is open.
void ShowLogin(Program& program);

// "OK": takes the initials and loads the station of the next processing number.
void LoginOk(Program& program);
// "Quit": ends the program.
void LoginQuit(Program& program);

}  // namespace tavo
