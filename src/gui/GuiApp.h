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

// What the caller does beside the start: once the application exists, and once the main menu is
// built (before the application goes).
struct StartSteps {
    std::function<void()> applicationReady;
    std::function<void()> windowsBuilt;
};

// Runs the program in real windows until it ends; returns its exit code.
int RunWindows(int& argc, char** argv, const WindowOptions& options, const StartSteps& steps = {});

}  // namespace tavo
