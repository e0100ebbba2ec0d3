#pragma once

#include <filesystem>
#include <memory>
#include <string>

class QLockFile;

namespace tavo {

// The demo's own program home: the given folder, else ~/.local/share/tavo-demo. Never $TAVO_HOME,
// which names the analyst's real one.
std::filesystem::path ResolveDemoHome(const std::string& option);

// Holds home for one run of the demo, so a second demo started meanwhile cannot empty it under
// the first; null and error when another demo holds it or the folder may not be used. Call before
// BuildDemoHome; the lock is given up when the result goes.
std::unique_ptr<QLockFile> LockDemoHome(const std::filesystem::path& home, std::string& error);

// Empties home and lays out a demo cruise in it: tavo.cfg pointing at c:\tavo\demo\, the base file
// of the next station, its CTD header and marker files and a few logged standards, so every demo
// starts alike. Refuses a folder that holds anything but an earlier demo; error says why.
// With calibration the station to run is the CAL run 990 (a dilution series of the primary
// standard, its sheet in calibrations/) and the next one 991.
bool BuildDemoHome(const std::filesystem::path& home, std::string& error, bool calibration = false);

}  // namespace tavo
