#pragma once

#include <string>

#include "common/Paths.h"

namespace tavo {

struct WindowOptions {
    PathMapper mapper;
    std::string serialDevice;  // "" maps port n to /dev/ttyS<n-1>
};

// Runs the program in real windows until it ends; returns its exit code.
int RunWindows(int& argc, char** argv, const WindowOptions& options);

}  // namespace tavo
