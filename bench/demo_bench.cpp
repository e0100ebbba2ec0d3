// The whole program as it runs in windows: `tavo --demo` in offscreen windows with autoplay
// pressing the buttons, measured from outside. Its peak memory through a whole station, and the
// CPU it takes while reading one reading a second.

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "MeasuredSeconds.h"
#include "support/DemoProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWholeStationMs = 180000;
constexpr auto kStartPatience = std::chrono::seconds(60);

void BM_PeakMemoryOfDemoRun(benchmark::State& state) {
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    tavo::testing::DemoEnd end;
    for (auto _ : state) {
        tavo::testing::DemoProcess demo(TAVO_PROGRAM_PATH, root / "home", root / "output.txt", 100);
        if (!demo.Started()) {
            state.SkipWithError("tavo does not start");
            return;
        }
        end = demo.Wait(kWholeStationMs);
    }
    if (end.exited && end.code != 0) {
        state.SkipWithError(("tavo --demo ended with " + std::to_string(end.code)).c_str());
        return;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(end.peakRssKb) / 1024.0;
    state.counters["station_done"] = end.exited ? 1 : 0;
}
BENCHMARK(BM_PeakMemoryOfDemoRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_CpuOfDemoInWindowsOncePerSecond(benchmark::State& state) {
    QTemporaryDir folder;
    const fs::path root = folder.path().toStdString();
    const fs::path readingLog = root / "home" / "demo" / "chl" / "chl007.csv";
    tavo::testing::DemoProcess demo(TAVO_PROGRAM_PATH, root / "home", root / "output.txt", 1000);
    // Start-up is not the cost of reading: measure from the first line of the reading log on.
    const auto start = std::chrono::steady_clock::now();
    while (demo.Started() && !fs::exists(readingLog) &&
           std::chrono::steady_clock::now() - start < kStartPatience)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!fs::exists(readingLog)) {
        state.SkipWithError("the demo did not start reading");
        return;
    }
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double before = demo.CpuSeconds();
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(tavo::bench::MeasuredSeconds()));
        cpu = demo.CpuSeconds() - before;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }
    if (!demo.GroupAlive()) {
        state.SkipWithError("the demo ended while it was measured");
        return;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["cpu_ms"] = cpu * 1000.0;
    state.counters["wall_s"] = wall;
}
BENCHMARK(BM_CpuOfDemoInWindowsOncePerSecond)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
