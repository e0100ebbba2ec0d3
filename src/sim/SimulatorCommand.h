#pragma once

#include <string>
#include <string_view>

#include "sim/ReadingGenerator.h"

namespace tavo::sim {

enum class CommandKind {
    kNothing,  // blank line or "#" comment
    kLevel,
    kNoise,
    kDrift,
    kAcid,
    kOffscale,
    kBroken,
    kInterval,
    kPhase,
    kWait,
    kQuit,
};

struct SimulatorCommand {
    CommandKind kind = CommandKind::kNothing;
    double number = 0.0;  // the argument of level, noise, drift, acid, interval and wait
    std::string name;     // the argument of phase
};

struct ParsedCommand {
    bool ok = false;
    SimulatorCommand command;
    std::string error;  // why the line was refused
};

// One line of the control input, e.g. "level 2.5", "phase copro-low", "wait 500".
ParsedCommand ParseCommand(std::string_view line);

// Applies the commands that change the signal; false for the others (interval, wait, quit, nothing).
bool ApplyToGenerator(const SimulatorCommand& command, ReadingGenerator& generator);

}  // namespace tavo::sim
