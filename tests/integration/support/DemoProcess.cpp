#include "DemoProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Spawn.h"

namespace tavo::testing {
namespace {

constexpr int kEndPatienceMs = 10000;

}  // namespace

DemoProcess::DemoProcess(const std::string& program, const std::filesystem::path& home,
                         const std::filesystem::path& output, int readingIntervalMs,
                         const std::string& autoplay, const std::vector<std::string>& extraEnvironment) {
    // Started as from a bare X session: no runtime folder of the desktop.
    std::vector<std::string> env = EnvironmentWithout({"QT_QPA_PLATFORM=", "TAVO_", "XDG_RUNTIME_DIR="});
    env.insert(env.end(), {"QT_QPA_PLATFORM=offscreen", "TAVO_DEMO_AUTOPLAY=" + autoplay,
                           "TAVO_DEMO_INTERVAL=" + std::to_string(readingIntervalMs)});
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    m_pid = SpawnWithOutput({program, "--demo", "--home", home.string()}, std::move(env), output, true);
}

DemoProcess::~DemoProcess() {
    if (m_pid <= 0) return;
    if (!m_reaped) {
        kill(m_pid, SIGTERM);
        Wait(kEndPatienceMs);
    }
    kill(-m_pid, SIGKILL);
}

void DemoProcess::Signal(int number) const {
    if (m_pid > 0 && !m_reaped) kill(m_pid, number);
}

DemoEnd DemoProcess::Wait(int timeoutMs) {
    if (m_pid <= 0 || m_reaped) return {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    rusage usage{};
    bool ended = false;
    while (!(ended = wait4(m_pid, &status, WNOHANG, &usage) == m_pid) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!ended) {
        kill(-m_pid, SIGKILL);
        wait4(m_pid, &status, 0, &usage);
    }
    m_reaped = true;
    DemoEnd end;
    end.exited = ended && WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.peakRssKb = usage.ru_maxrss;
    return end;
}

double DemoProcess::CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
    std::string text;
    std::getline(in, text);
    // The command name in parentheses may hold blanks: the fields go on after the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 13 && fields >> field; ++i) {
    }
    long long user = 0;
    long long system = 0;
    if (!(fields >> user >> system)) return -1;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool DemoProcess::GroupAlive() const {
    return m_pid > 0 && (kill(-m_pid, 0) == 0 || errno != ESRCH);
}

}  // namespace tavo::testing
