#pragma once

#include <sys/types.h>
#include <filesystem>
#include <string>
#include <vector>

namespace tavo::testing {

// How a demo run ended.
struct DemoEnd {
    bool exited = false;  // by itself, within the time given
    int code = -1;
    long peakRssKb = 0;  // the program's maximum resident set
};

// `tavo --demo` with autoplay in offscreen windows, in a process group of its own so whatever it
// started can be found afterwards. What it writes goes to output. Ended when this goes: asked
// with SIGTERM, then killed with its group.
class DemoProcess {
public:
    // autoplay: TAVO_DEMO_AUTOPLAY, "1" for clicks, "keys" for Enter and Space; extraEnvironment:
    // "NAME=value" entries on top of the caller's environment without its TAVO_ variables.
    DemoProcess(const std::string& program, const std::filesystem::path& home,
                const std::filesystem::path& output, int readingIntervalMs, const std::string& autoplay = "1",
                const std::vector<std::string>& extraEnvironment = {});
    ~DemoProcess();
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // Waits for the program to end by itself; one still running after timeoutMs is killed.
    DemoEnd Wait(int timeoutMs);
    // The CPU time the running program has used so far, from /proc; negative when unknown.
    double CpuSeconds() const;
    // Sends the program a signal (SIGTERM ends it as its windows would).
    void Signal(int number) const;
    // Whether any process of the demo's group still runs (the simulator, once the program ended).
    bool GroupAlive() const;

private:
    pid_t m_pid = -1;
    bool m_reaped = false;
};

}  // namespace tavo::testing
