#include "sim/SimulatorCommand.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace tavo::sim {

namespace {

constexpr double kLongestMs = 3600000.0;

enum class Argument { kNone, kNumber, kPositive, kNotNegative, kMilliseconds, kPhaseName };

struct CommandWord {
    std::string_view word;
    CommandKind kind;
    Argument argument;
};

constexpr CommandWord kCommandWords[] = {
    {"level", CommandKind::kLevel, Argument::kNumber},
    {"noise", CommandKind::kNoise, Argument::kNotNegative},
    {"drift", CommandKind::kDrift, Argument::kNumber},
    {"acid", CommandKind::kAcid, Argument::kPositive},
    {"offscale", CommandKind::kOffscale, Argument::kNone},
    {"broken", CommandKind::kBroken, Argument::kNone},
    {"interval", CommandKind::kInterval, Argument::kMilliseconds},
    {"phase", CommandKind::kPhase, Argument::kPhaseName},
    {"wait", CommandKind::kWait, Argument::kMilliseconds},
    {"quit", CommandKind::kQuit, Argument::kNone},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseNumber(std::string_view text, double& number) {
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);  // from_chars refuses "+"
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(number);
}

// Empty when the argument fits, else why not.
std::string CheckArgument(Argument argument, std::string_view text, SimulatorCommand& command) {
    if (argument == Argument::kPhaseName) {
        if (!ReadingGenerator::HasPhase(text)) return "unknown phase \"" + std::string(text) + "\"";
        command.name = std::string(text);
        return {};
    }
    if (!ParseNumber(text, command.number)) return "not a number: \"" + std::string(text) + "\"";
    const double n = command.number;
    switch (argument) {
        case Argument::kPositive:
            return n > 0.0 ? "" : "must be above 0";
        case Argument::kNotNegative:
            return n >= 0.0 ? "" : "must not be negative";
        case Argument::kMilliseconds:
            if (n != std::floor(n)) return "milliseconds must be a whole number";
            if (command.kind == CommandKind::kInterval && n < 1.0) return "interval must be at least 1 ms";
            return n >= 0.0 && n <= kLongestMs ? "" : "milliseconds out of range";
        default:
            return {};
    }
}

}  // namespace

ParsedCommand ParseCommand(std::string_view line) {
    ParsedCommand parsed;
    const auto words = SplitWords(line);
    if (words.empty() || words[0].front() == '#') {
        parsed.ok = true;
        return parsed;
    }
    const CommandWord* found = nullptr;
    for (const auto& candidate : kCommandWords) {
        if (candidate.word == words[0]) found = &candidate;
    }
    if (found == nullptr) {
        parsed.error = "unknown command \"" + std::string(words[0]) + "\"";
        return parsed;
    }
    parsed.command.kind = found->kind;
    const std::size_t wanted = found->argument == Argument::kNone ? 1 : 2;
    if (words.size() != wanted) {
        parsed.error =
            std::string(found->word) + (wanted == 1 ? " takes no argument" : " takes one argument");
        return parsed;
    }
    if (wanted == 2) {
        const std::string problem = CheckArgument(found->argument, words[1], parsed.command);
        if (!problem.empty()) {
            parsed.error = std::string(found->word) + ": " + problem;
            return parsed;
        }
    }
    parsed.ok = true;
    return parsed;
}

bool ApplyToGenerator(const SimulatorCommand& command, ReadingGenerator& generator) {
    switch (command.kind) {
        case CommandKind::kLevel:
            generator.SetLevel(command.number);
            return true;
        case CommandKind::kNoise:
            generator.SetNoise(command.number);
            return true;
        case CommandKind::kDrift:
            generator.SetDrift(command.number);
            return true;
        case CommandKind::kAcid:
            generator.AddAcid(command.number);
            return true;
        case CommandKind::kOffscale:
            generator.GoOffscale();
            return true;
        case CommandKind::kBroken:
            generator.BreakNextReading();
            return true;
        case CommandKind::kPhase:
            return generator.ApplyPhase(command.name);
        default:
            return false;
    }
}

}  // namespace tavo::sim
