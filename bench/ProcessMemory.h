#pragma once

#include <fstream>
#include <string>

namespace tavo::bench {

// A field of /proc/PID/status in kB ("VmHWM", "VmRSS"); -1 when it cannot be read.
inline long StatusKb(const std::string& pid, const std::string& field) {
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

}  // namespace tavo::bench
