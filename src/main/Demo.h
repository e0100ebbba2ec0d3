#pragma once

#include <string>

namespace tavo {

// Prepares a demo home and data folder, starts the fluorometer simulator on a pseudo-terminal
// and runs the program in windows against it.
int RunDemo(int& argc, char** argv, const std::string& homeOption);

}  // namespace tavo
