#pragma once

#include <filesystem>
#include <string>

namespace tavo {

// Where "c:\tavo\" lives: the given folder, else $TAVO_HOME, else ~/.local/share/tavo.
std::filesystem::path ResolveHome(const std::string& option);
// Where drive letters live: the given folder, else $TAVO_DRIVES, else home/drives.
std::filesystem::path ResolveDrives(const std::string& option, const std::filesystem::path& home);

// Creates the home when missing and checks that a file can be written there.
// On failure error says why, in words for the analyst.
bool PrepareHome(const std::filesystem::path& home, std::string& error);

}  // namespace tavo
