#pragma once

#include <functional>
#include <string>

#include "common/Paths.h"

namespace tavo {

struct Program;

struct WindowOptions {
    PathMapper mapper;
    std::string serialDevice;  // "" maps port n to /dev/ttyS<n-1>
    // Runs once the main menu is up, with the program's state (the demo watches the run through it).
    std::function<void(Program&)> started;
};

// Runs the program in real windows until it ends; returns its exit code.
int RunWindows(int& argc, char** argv, const WindowOptions& options);

}  // namespace tavo
