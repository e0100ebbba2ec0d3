// The program on a real serial line: the CPU it takes while reading one reading a second, and the
// time from the last byte of a reading on the pseudo-terminal to the updated average.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MeasuredSeconds.h"
#include "ReadingLine.h"
#include "acquisition/MeasurementSequence.h"
#include "config/ConfigurationFile.h"
#include "config/ConfigurationTemplate.h"
#include "gui/GuiHost.h"
#include "gui/GuiSession.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "support/FluoroSimProcess.h"
#include "support/ProgramAtStation.h"

namespace tavo {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the event loop for ms milliseconds, with no wake-ups of its own.
void RunEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_CpuWhileReadingOncePerSecond(benchmark::State& state) {
    QTemporaryDir home;
    testing::FluoroSimProcess sim;
    std::string error;
    if (!sim.Start(TAVO_FLUOROSIM_PATH, {"--interval", "1000"}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    testing::ProgramAtStation station({home.path().toStdString(), sim.Device(), 10, 1});
    if (!station.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PressAction(station.program);  // reads the begin blank, then keeps reading through the next steps
    const int seconds = bench::MeasuredSeconds();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEventLoopFor(seconds * 1000);
        wall = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        cpu = ProcessCpuSeconds() - cpuBefore;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["cpu_ms"] = cpu * 1000.0;
    state.counters["wall_s"] = wall;
    state.SetLabel("step at the end: " + RunStep(station.program));
}
BENCHMARK(BM_CpuWhileReadingOncePerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The windows' CPU over a minute, a whole-program figure: everything in this process is the
// program (windows on the offscreen platform, serial port, passes, log timer), the benchmark only
// sleeps in the event loop.
constexpr int kWindowsSeconds = 60;

void MeasureWindowsCpu(benchmark::State& state, GuiSession& session) {
    const int seconds = bench::MeasuredSeconds(kWindowsSeconds);
    RunEventLoopFor(1000);  // settles what the start left
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        RunEventLoopFor(seconds * 1000);
        wall = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        cpu = ProcessCpuSeconds() - cpuBefore;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["cpu_ms"] = cpu * 1000.0;
    state.counters["wall_s"] = wall;
    if (session.State().screens.frmAquire.Find("Command1"))
        state.SetLabel("step at the end: " + RunStep(session.State()));
}

// The main menu waiting for the analyst.
void BM_CpuOfWindowsAtMainMenu(benchmark::State& state) {
    QTemporaryDir home;
    const std::filesystem::path folder = home.path().toStdString();
    GuiSession session(WindowOptions{testing::HomeMapper(folder), "", {}});
    session.State().configuration.lines = ConfigurationTemplate();
    SaveConfiguration(session.State());
    if (!session.Start() || !session.State().screens.FrmMain.visible) {
        state.SkipWithError("the main menu did not come up");
        return;
    }
    MeasureWindowsCpu(state, session);
}
BENCHMARK(BM_CpuOfWindowsAtMainMenu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A run reading tavo-fluorosim at one reading a second: the begin blank is read and saved, then
// the readings go on while the step waits for the analyst to load the next cuvette.
void BM_CpuOfWindowsReadingOncePerSecond(benchmark::State& state) {
    QTemporaryDir home;
    testing::FluoroSimProcess sim;
    std::string error;
    if (!sim.Start(TAVO_FLUOROSIM_PATH, {"--interval", "1000"}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::filesystem::path folder = home.path().toStdString();
    GuiSession session(WindowOptions{testing::HomeMapper(folder), sim.Device(), {}});
    if (!testing::OpenStation(session.State(), {folder, sim.Device(), 10, 1}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    session.Host().Dispatch([&] { PressAction(session.State()); });
    MeasureWindowsCpu(state, session);
}
BENCHMARK(BM_CpuOfWindowsReadingOncePerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// What the windows take to look at the models after an event that changed nothing, and after a
// host refresh that finds them as shown.
void BM_WindowsRefresh(benchmark::State& state) {
    const bool afterEvent = state.range(0) == 1;
    QTemporaryDir home;
    const std::filesystem::path folder = home.path().toStdString();
    bench::PseudoTerminal line;  // the login opens the port: a quiet line, never the machine's own
    GuiSession session(WindowOptions{testing::HomeMapper(folder), line.Device(), {}});
    std::string error;
    if (!testing::OpenStation(session.State(), {folder, line.Device(), 10, 12}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunEventLoopFor(200);
    for (auto _ : state) {
        if (afterEvent)
            session.Host().Dispatch([] {});
        else
            session.Host().Refresh();
    }
    state.SetLabel(afterEvent ? "after an event" : "host refresh");
}
BENCHMARK(BM_WindowsRefresh)->Arg(1)->Arg(0);

using bench::LineBreak;
using bench::PseudoTerminal;
using bench::Reading;
using bench::WindowsReading;

// A reading step with an instrument that sends nothing: the loop runs, the log timer ticks.
void BM_CpuOfWindowsReadingNothing(benchmark::State& state) {
    QTemporaryDir home;
    PseudoTerminal line;
    const std::unique_ptr<GuiSession> session = WindowsReading(state, home, line);
    if (!session) return;
    MeasureWindowsCpu(state, *session);
}
BENCHMARK(BM_CpuOfWindowsReadingNothing)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Writes readings to the line one at a time and times each from its last byte to the moment
// shown() gives a new text; the figures go into the counters.
void MeasureLatency(benchmark::State& state, PseudoTerminal& line, LineBreak lineBreak,
                    const std::function<std::string()>& shown) {
    constexpr int kWarmUp = 12;  // fills the ring; from then on every reading changes the average
    constexpr int kMeasured = 200;
    std::vector<double> micros;
    int missed = 0;
    for (auto _ : state) {
        for (int i = 0; i < kWarmUp; ++i) {
            line.Write(Reading(i, lineBreak));
            RunEventLoopFor(20);  // the instrument's pause between readings, shortened
        }
        for (int i = kWarmUp; i < kWarmUp + kMeasured; ++i) {
            RunEventLoopFor(20);
            const std::string before = shown();
            line.Write(Reading(i, lineBreak));
            QElapsedTimer clock;
            clock.start();
            QTimer giveUp;  // an idle program sleeps until something happens: wake it to give up
            giveUp.setSingleShot(true);
            giveUp.start(1000);
            while (shown() == before && giveUp.isActive())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const double us = static_cast<double>(clock.nsecsElapsed()) / 1000.0;
            if (shown() != before)
                micros.push_back(us);
            else
                ++missed;
        }
    }
    if (micros.empty()) {
        state.SkipWithError("the average never changed");
        return;
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["max_us"] = micros.back();
    state.counters["readings"] = static_cast<double>(micros.size());
    state.counters["missed"] = missed;
}

// To the average in the acquisition screen's model, which the windows show.
void BM_LatencyLastByteToAverage(benchmark::State& state, LineBreak lineBreak) {
    QTemporaryDir home;
    PseudoTerminal line;
    std::string error;
    if (line.Device().empty()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    testing::ProgramAtStation station({home.path().toStdString(), line.Device(), 10, 1});
    if (!station.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    PressAction(station.program);
    const Control& average = station.program.screens.frmAquire.At("txtReading");
    MeasureLatency(state, line, lineBreak, [&] { return average.text; });
}
BENCHMARK_CAPTURE(BM_LatencyLastByteToAverage, LineBreakLast, LineBreak::Last)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LatencyLastByteToAverage, LineBreakFirst, LineBreak::First)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// To the text of the average's box in the acquisition window (offscreen), through the windows' host.
void BM_LatencyLastByteToAverageInWindow(benchmark::State& state, LineBreak lineBreak) {
    QTemporaryDir home;
    PseudoTerminal line;
    const std::unique_ptr<GuiSession> session = WindowsReading(state, home, line);
    if (!session) return;
    QWidget* box = nullptr;
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "txtReading") box = widget;
    if (!box) {
        state.SkipWithError("the acquisition window has no txtReading box");
        return;
    }
    MeasureLatency(state, line, lineBreak, [box] { return box->property("text").toString().toStdString(); });
}
BENCHMARK_CAPTURE(BM_LatencyLastByteToAverageInWindow, LineBreakLast, LineBreak::Last)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_LatencyLastByteToAverageInWindow, LineBreakFirst, LineBreak::First)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tavo
