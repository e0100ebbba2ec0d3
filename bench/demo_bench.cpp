// The peak memory of a demo run: `tavo --demo` in offscreen windows, with autoplay pressing the
// buttons through a whole station, measured from outside as the child's maximum resident set.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr auto kPatience = std::chrono::minutes(3);

std::vector<std::string> DemoEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("TAVO_DEMO_", 0) != 0) env.push_back(text);
    }
    env.insert(env.end(), {"QT_QPA_PLATFORM=offscreen", "TAVO_DEMO_AUTOPLAY=1", "TAVO_DEMO_INTERVAL=100"});
    return env;
}

void BM_PeakMemoryOfDemoRun(benchmark::State& state) {
    QTemporaryDir home;
    std::vector<std::string> args = {TAVO_PROGRAM_PATH, "--demo", "--home", home.path().toStdString()};
    std::vector<std::string> env = DemoEnvironment();
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    rusage usage{};
    int status = 0;
    bool finished = false;
    double seconds = 0;
    for (auto _ : state) {
        pid_t pid = -1;
        if (posix_spawn(&pid, TAVO_PROGRAM_PATH, nullptr, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("tavo does not start");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        while (!finished && std::chrono::steady_clock::now() - start < kPatience) {
            finished = wait4(pid, &status, WNOHANG, &usage) == pid;
            if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!finished) {  // still its peak so far, but the run did not reach its end
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (finished && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        state.SkipWithError(("tavo --demo ended with " + std::to_string(WEXITSTATUS(status))).c_str());
        return;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["station_done"] = finished ? 1 : 0;
    state.counters["run_s"] = seconds;
}
BENCHMARK(BM_PeakMemoryOfDemoRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
