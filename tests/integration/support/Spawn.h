#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::testing {

// The caller's environment without the variables that start with one of the prefixes.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string_view>& prefixes);

// Starts args[0] (a path) with args and env, its input from /dev/null and both of its outputs into
// output; in a process group of its own when ownGroup. The child's pid, or -1.
pid_t SpawnWithOutput(std::vector<std::string> args, std::vector<std::string> env,
                      const std::filesystem::path& output, bool ownGroup);

}  // namespace tavo::testing
