// tavo-fluorosim: a benchtop fluorometer on a pseudo-terminal or serial device, steered by commands.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/InstrumentPort.h"
#include "sim/ReadingGenerator.h"
#include "sim/ReadingLogReplay.h"
#include "sim/SimulatorCommand.h"

namespace {

using tavo::sim::CommandKind;
using tavo::sim::InstrumentPort;
using tavo::sim::ReadingGenerator;
using tavo::sim::WriteResult;
using Clock = std::chrono::steady_clock;

constexpr const char* kProgram = "tavo-fluorosim";
#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

constexpr const char* kUsage =
    "Usage: tavo-fluorosim [--device PATH] [--interval MS] [--seed N] [--script FILE]\n"
    "  or:  tavo-fluorosim --replay FILE [--speed X] [--max-gap SECONDS] [--device PATH]\n"
    "\n"
    "Simulates a benchtop fluorometer. Writes one reading per interval, e.g.\n"
    "\"RAW) =  1.234\" followed by CR LF, to a new pseudo-terminal (its path is\n"
    "printed first as \"PTY /dev/pts/N\") or to the serial device PATH (9600 8N1).\n"
    "\n"
    "Options:\n"
    "  --device PATH   write to this serial device instead of a pseudo-terminal\n"
    "  --interval MS   time between readings (default 1000)\n"
    "  --seed N        seed of the noise and the sample levels (default 1)\n"
    "  --script FILE   run the commands in FILE first (\"wait MS\" pauses them)\n"
    "  --replay FILE   send the raw readings of a recorded reading log (chlNNN.csv or its\n"
    "                  backup chlNNN.tmp) at their recorded pace, starting a second\n"
    "                  after the program opens the pseudo-terminal; then keep the line\n"
    "                  open, quiet\n"
    "  --speed X       replay X times faster (default 1; 0.5 is half the pace)\n"
    "  --max-gap SECONDS  a longer gap between recorded times plays as this long\n"
    "                  (default 600, ten minutes)\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Commands, one per line on stdin or in the script (\"#\" starts a comment):\n"
    "  level X         new cuvette: the reading settles on X within ~2 readings\n"
    "  noise SD        standard deviation of the noise\n"
    "  drift D         change of the reading per reading\n"
    "  acid RATIO      acid added: the reading falls to level/RATIO over ~4 readings\n"
    "  offscale        readings near 55.0 until the next level or phase\n"
    "  broken          send the next reading broken: split in two writes 300 ms\n"
    "                  apart, garbage for the number, or no \"RAW)\" (in turn)\n"
    "  interval MS     time between readings\n"
    "  phase NAME      blank, copro-low, copro-high, sample, acid (as acid 1.8),\n"
    "                  low-standard, high-standard\n"
    "  wait MS         hold the commands that follow from the same source\n"
    "  quit            stop (so do SIGINT and SIGTERM; end of stdin does not)\n"
    "While replaying, only quit is obeyed.\n";

struct Options {
    std::optional<std::string> device;
    std::optional<std::string> script;
    std::optional<std::string> replay;
    std::optional<double> speed;
    std::optional<double> maxGapSeconds;
    long intervalMs = 1000;
    std::uint64_t seed = tavo::sim::kDefaultSeed;
    bool help = false;
    bool version = false;
};

template <typename Number>
bool ParseWhole(const char* text, Number& number) {
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, number);
    return result.ec == std::errc() && result.ptr == end;
}

// Empty when the arguments are fine, else what is wrong with them.
std::string ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--version") {
            options.version = true;
            continue;
        }
        if (option != "--device" && option != "--script" && option != "--interval" && option != "--seed" &&
            option != "--replay" && option != "--speed" && option != "--max-gap")
            return "unknown option " + option;
        if (i + 1 >= argc) return option + " needs a value";
        const char* value = argv[++i];
        if (option == "--device") {
            options.device = value;
        } else if (option == "--script") {
            options.script = value;
        } else if (option == "--replay") {
            options.replay = value;
        } else if (option == "--speed") {
            char* end = nullptr;
            options.speed = std::strtod(value, &end);
            if (end == value || *end != '\0' || !std::isfinite(*options.speed) || *options.speed <= 0)
                return "--speed needs a number above 0, such as 10 or 0.5";
        } else if (option == "--max-gap") {
            char* end = nullptr;
            options.maxGapSeconds = std::strtod(value, &end);
            if (end == value || *end != '\0' || !std::isfinite(*options.maxGapSeconds) ||
                *options.maxGapSeconds <= 0)
                return "--max-gap needs a number of seconds above 0, such as 600";
        } else if (option == "--interval") {
            if (!ParseWhole(value, options.intervalMs) || options.intervalMs < 1)
                return "--interval needs a whole number of milliseconds, at least 1";
        } else if (!ParseWhole(value, options.seed)) {
            return "--seed needs a whole number";
        }
    }
    if (options.speed && !options.replay) return "--speed goes with --replay";
    if (options.maxGapSeconds && !options.replay) return "--max-gap goes with --replay";
    if (options.script && options.replay) return "--script and --replay do not go together";
    return {};
}

// Lines waiting to run from one source (stdin or the script), held back by "wait".
struct CommandSource {
    std::string name;
    std::deque<std::string> lines;
    Clock::time_point heldUntil{};
    int lineNumber = 0;
};

// A reading whose parts are still going out.
struct Outgoing {
    tavo::sim::SimReading reading;
    std::size_t nextPart = 0;
    Clock::time_point due{};
    bool Busy() const { return nextPart < reading.parts.size(); }
};

struct Simulator {
    std::unique_ptr<InstrumentPort> port;
    ReadingGenerator generator;
    std::chrono::milliseconds interval;
    Clock::time_point lastReading{};
    Clock::time_point nextReading{};
    Outgoing outgoing;
    WriteResult lastWrite = WriteResult::kWritten;
    bool quit = false;
};

int signalPipe[2] = {-1, -1};

void OnStopSignal(int) {
    const char byte = 's';
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &byte, 1);
}

bool InstallStopSignals() {
    if (pipe(signalPipe) != 0) return false;
    fcntl(signalPipe[1], F_SETFL, fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    return true;
}

void RunCommand(Simulator& sim, CommandSource& source, const std::string& line, Clock::time_point now) {
    ++source.lineNumber;
    const auto parsed = tavo::sim::ParseCommand(line);
    if (!parsed.ok) {
        std::cerr << kProgram << ": " << source.name << " line " << source.lineNumber << ": " << parsed.error
                  << " (ignored)\n";
        return;
    }
    const auto& command = parsed.command;
    if (tavo::sim::ApplyToGenerator(command, sim.generator)) return;
    const auto ms = std::chrono::milliseconds(static_cast<long>(command.number));
    switch (command.kind) {
        case CommandKind::kInterval:
            sim.interval = ms;
            sim.nextReading = std::max(now, sim.lastReading + ms);
            break;
        case CommandKind::kWait:
            source.heldUntil = now + ms;
            break;
        case CommandKind::kQuit:
            sim.quit = true;
            break;
        default:
            break;
    }
}

void RunDueCommands(Simulator& sim, CommandSource& source) {
    while (!sim.quit && !source.lines.empty()) {
        const auto now = Clock::now();
        if (now < source.heldUntil) return;
        const std::string line = std::move(source.lines.front());
        source.lines.pop_front();
        RunCommand(sim, source, line, now);
    }
}

void Send(Simulator& sim, const std::string& text) {
    const WriteResult result = sim.port->Write(text);
    if (result == WriteResult::kFailed && sim.lastWrite != WriteResult::kFailed)
        std::cerr << kProgram << ": cannot write to " << sim.port->Path() << ": " << std::strerror(errno)
                  << " (still trying)\n";
    sim.lastWrite = result;
}

void SendDueOutput(Simulator& sim) {
    const auto now = Clock::now();
    auto& out = sim.outgoing;
    if (out.Busy() && now >= out.due) {
        Send(sim, out.reading.parts[out.nextPart++]);
        out.due = now + std::chrono::milliseconds(out.reading.pauseBetweenPartsMs);
        // A full interval after the late part, so the next reading does not ride along with it.
        if (!out.Busy()) sim.nextReading = std::max(sim.nextReading, now + sim.interval);
    }
    if (out.Busy() || now < sim.nextReading) return;
    sim.port->DiscardInput();
    out = Outgoing{sim.generator.Next(), 0, now};
    Send(sim, out.reading.parts[out.nextPart++]);
    out.due = now + std::chrono::milliseconds(out.reading.pauseBetweenPartsMs);
    sim.lastReading = now;
    // Keep the pace steady, but after a stall start afresh rather than catch up in a burst.
    sim.nextReading += sim.interval;
    if (sim.nextReading <= now) sim.nextReading = now + sim.interval;
}

int MillisecondsUntilNextEvent(const Simulator& sim, const std::vector<CommandSource*>& sources) {
    auto wake = sim.outgoing.Busy() ? sim.outgoing.due : sim.nextReading;
    for (const auto* source : sources) {
        if (!source->lines.empty()) wake = std::min(wake, source->heldUntil);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60000));
}

// Reads what stdin has; false at its end.
bool ReadStdin(CommandSource& source, std::string& partial) {
    char buffer[4096];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (count <= 0) {
        if (!partial.empty()) source.lines.push_back(partial);
        partial.clear();
        return false;
    }
    partial.append(buffer, static_cast<std::size_t>(count));
    std::size_t end;
    while ((end = partial.find('\n')) != std::string::npos) {
        source.lines.push_back(partial.substr(0, end));
        partial.erase(0, end + 1);
    }
    return true;
}

bool LoadScript(const std::string& path, CommandSource& script) {
    std::ifstream file(path);
    if (!file) return false;
    for (std::string line; std::getline(file, line);) script.lines.push_back(line);
    return true;
}

// Returns the exit code.
int Run(Simulator& sim, CommandSource& script) {
    CommandSource input{"stdin", {}, {}, 0};
    std::vector<CommandSource*> sources = {&script, &input};
    std::string partial;
    bool stdinOpen = true;
    while (!sim.quit) {
        for (auto* source : sources) RunDueCommands(sim, *source);
        if (sim.quit) break;
        SendDueOutput(sim);
        std::vector<pollfd> watched = {{signalPipe[0], POLLIN, 0}};
        if (stdinOpen) watched.push_back({STDIN_FILENO, POLLIN, 0});
        const int ready = poll(watched.data(), watched.size(), MillisecondsUntilNextEvent(sim, sources));
        if (ready < 0 && errno != EINTR) {
            std::cerr << kProgram << ": poll: " << std::strerror(errno) << "\n";
            return 1;
        }
        if (watched[0].revents != 0) return 0;
        if (stdinOpen && watched[1].revents != 0) stdinOpen = ReadStdin(input, partial);
    }
    return 0;
}

constexpr auto kReaderSetUp = std::chrono::milliseconds(1000);

// Signals, and "quit" on stdin, end a replay; its other commands are not for a recorded instrument.
struct ReplayControl {
    CommandSource input{"stdin", {}, {}, 0};
    std::string partial;
    bool stdinOpen = true;
};

// Waits until due; false as soon as the replay is to stop.
bool WaitForStop(ReplayControl& control, Clock::time_point due) {
    for (;;) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
        std::vector<pollfd> watched = {{signalPipe[0], POLLIN, 0}};
        if (control.stdinOpen) watched.push_back({STDIN_FILENO, POLLIN, 0});
        const int timeout = static_cast<int>(std::clamp<long long>(wait, 0, 60000));
        if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) return false;
        if (watched[0].revents != 0) return false;
        if (control.stdinOpen && watched[1].revents != 0)
            control.stdinOpen = ReadStdin(control.input, control.partial);
        for (; !control.input.lines.empty(); control.input.lines.pop_front()) {
            const auto parsed = tavo::sim::ParseCommand(control.input.lines.front());
            if (parsed.ok && parsed.command.kind == CommandKind::kQuit) return false;
            if (!parsed.ok || parsed.command.kind != CommandKind::kNothing)
                std::cerr << kProgram << ": \"" << control.input.lines.front()
                          << "\" ignored while replaying\n";
        }
        if (Clock::now() >= due) return true;
    }
}

constexpr double kDefaultMaxGapSeconds = 600.0;
// Read ahead before the line opens, so that a file that is no reading log is refused at once.
constexpr std::size_t kReadAhead = 1 << 20;

// The recorded log, read as it is played: a source without end never fills the memory.
struct ReplaySource {
    int descriptor = -1;
    bool ended = false;
    tavo::sim::ReplayStream stream;

    ~ReplaySource() {
        if (descriptor >= 0) close(descriptor);
    }
    // Reads one piece; false when the log was refused (the stream says why).
    bool ReadMore() {
        char bytes[64 * 1024];
        ssize_t got;
        do {
            got = read(descriptor, bytes, sizeof bytes);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            ended = true;
            return stream.Finish();
        }
        return stream.Feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    }
    // Until a reading is due or the log has ended; false when it was refused.
    bool NextReady() {
        while (stream.Ready().empty() && !ended)
            if (!ReadMore()) return false;
        return true;
    }
};

// Returns the exit code.
int RunReplay(InstrumentPort& port, ReplaySource& source, double speed, double maxGap) {
    ReplayControl control;
    std::cerr << kProgram << ": replaying at " << speed
              << " times the recorded pace; the readings start a second "
              << "after the program opens " << port.Path() << "\n";
    while (!port.ReaderAttached())
        if (!WaitForStop(control, Clock::now() + std::chrono::milliseconds(50))) return 0;
    // A program sets its line up just after opening it, and may flush it then: readings sent at
    // once were seen to vanish on a busy machine.
    const auto start = Clock::now() + kReaderSetUp;
    if (!WaitForStop(control, start)) return 0;
    long sent = 0;
    bool gapSaid = false;
    for (;;) {
        if (!source.NextReady()) {
            std::cerr << kProgram << ": " << source.stream.Error() << "; the replay stops there\n";
            return 1;
        }
        if (source.stream.Ready().empty()) break;
        const tavo::sim::ReplayReading reading = std::move(source.stream.Ready().front());
        source.stream.Ready().pop_front();
        if (!gapSaid && source.stream.ShortenedGaps() > 0) {
            gapSaid = true;
            std::cerr << kProgram << ": the recorded times hold a gap of "
                      << source.stream.LongestGapSeconds() << " s; a gap longer than " << maxGap
                      << " s (--max-gap) plays as " << maxGap << " s\n";
        }
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(reading.atSeconds / speed));
        if (!WaitForStop(control, due)) return 0;
        port.DiscardInput();
        const WriteResult result = port.Write(tavo::sim::ReplayText(reading.raw));
        ++sent;
        if (result == WriteResult::kFailed)
            std::cerr << kProgram << ": cannot write to " << port.Path() << ": " << std::strerror(errno)
                      << "\n";
        else if (result != WriteResult::kWritten)
            std::cerr << kProgram << ": the reading of line " << reading.line << " is lost: "
                      << (result == WriteResult::kNoReader ? "nobody has the line open" : "the line is full")
                      << "\n";
    }
    char pace[96];
    std::snprintf(pace, sizeof pace, "%ld readings over %.0f s", sent, source.stream.LengthSeconds());
    // The line stays open, so the program does not take the end of the replay for a lost instrument.
    std::cerr << kProgram << ": replay finished (" << pace << "); the line stays open, quiet, until quit\n";
    while (WaitForStop(control, Clock::now() + std::chrono::hours(1))) port.DiscardInput();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::string problem = ParseOptions(argc, argv, options); !problem.empty()) {
        std::cerr << kProgram << ": " << problem << " (see --help)\n";
        return 2;
    }
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    if (options.version) {
        std::cout << kProgram << " " << TAVO_VERSION << "\n";
        return 0;
    }
    CommandSource script{options.script.value_or("script"), {}, {}, 0};
    if (options.script && !LoadScript(*options.script, script)) {
        std::cerr << kProgram << ": cannot read the script " << *options.script << "\n";
        return 1;
    }
    const double maxGap = options.maxGapSeconds.value_or(kDefaultMaxGapSeconds);
    std::optional<ReplaySource> replay;
    if (options.replay) {
        replay.emplace(ReplaySource{-1, false, tavo::sim::ReplayStream(*options.replay, maxGap)});
        replay->descriptor = open(options.replay->c_str(), O_RDONLY | O_CLOEXEC);
        if (replay->descriptor < 0) {
            std::cerr << kProgram << ": cannot read the reading log " << *options.replay << "\n";
            return 1;
        }
        bool fits = true;
        for (std::size_t read = 0; fits && !replay->ended && read < kReadAhead; read += 64 * 1024)
            fits = replay->ReadMore();
        if (fits) fits = replay->NextReady();
        if (!fits) {
            std::cerr << kProgram << ": " << replay->stream.Error() << "\n";
            return 1;
        }
    }
    if (!InstallStopSignals()) {
        std::cerr << kProgram << ": cannot set up signal handling: " << std::strerror(errno) << "\n";
        return 1;
    }
    std::string error;
    auto port = options.device ? InstrumentPort::OpenSerialDevice(*options.device, error)
                               : InstrumentPort::OpenPseudoTerminal(error);
    if (!port) {
        std::cerr << kProgram << ": " << error << "\n";
        return 1;
    }
    std::cout << (options.device ? "DEVICE " : "PTY ") << port->Path() << std::endl;
    if (replay) return RunReplay(*port, *replay, options.speed.value_or(1.0), maxGap);

    Simulator sim{std::move(port),
                  ReadingGenerator(options.seed),
                  std::chrono::milliseconds(options.intervalMs),
                  {},
                  {},
                  {},
                  WriteResult::kWritten,
                  false};
    sim.lastReading = Clock::now();
    sim.nextReading = sim.lastReading + sim.interval;
    return Run(sim, script);
}
