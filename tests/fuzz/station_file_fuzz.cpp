// A station's base or station file as the station load reads it, with the reading log beside it that
// a restore after a stop reads back. The input up to its first zero byte is the station file, the
// rest the reading log.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzProgram.h"
#include "station/LoadStation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavo::fuzz::FuzzProgram fuzz;
    const auto [station, log] = tavo::fuzz::SplitAtZero(data, size);
    fuzz.Write("drives/x/chl/chl007", station);
    if (!log.empty()) fuzz.Write("drives/x/chl/chl007.csv", log);
    std::string path = "X:\\chl\\chl007";
    tavo::LoadStation(*fuzz.program, path);
    return 0;
}
