#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "QuietHost.h"
#include "model/Program.h"

namespace tavo::testing {

inline constexpr const char* kStationDataPath = "c:\\tavo\\chl\\";
inline constexpr const char* kStationProcNumber = "002";

// What the program home of a test run holds.
struct StationSetup {
    std::filesystem::path home;
    std::string serialDevice;
    int readsToAverage = 10;
    int samples = 1;
    std::string port = {};  // configuration line 9 when not the template's
};

// Writes tavo.cfg and the base file of station 002 into the home of setup.
void WriteHome(Program& program, const StationSetup& setup);

// From the start of the program to the acquisition screen, as an analyst goes: the main menu
// loads the home's tavo.cfg, "Run Samples", the login with TQA. False and error when the step is
// not "&Start" then.
bool ComeToStation(Program& program, std::string& error);

// Brings program where an analyst starts a run: tavo.cfg and the base file of station 002 written
// into its home, the main menu loaded, "Run Samples" pressed and the login confirmed, so the step
// is "&Start". False and error when the station did not come up.
bool OpenStation(Program& program, const StationSetup& setup, std::string& error);

// The whole program on the real serial stack, opened at its station.
class ProgramAtStation {
public:
    explicit ProgramAtStation(const StationSetup& setup);

    bool Open(std::string& error);

    QuietHost host;
    Program program;

private:
    StationSetup m_setup;
};

PathMapper HomeMapper(const std::filesystem::path& home);

// Runs the Qt event loop until done() or timeoutMs has passed; returns done().
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace tavo::testing
