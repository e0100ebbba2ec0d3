#include "DemoProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace tavo::testing {
namespace {

constexpr int kEndPatienceMs = 10000;

}  // namespace

DemoProcess::DemoProcess(const std::string& program, const std::filesystem::path& home,
                         const std::filesystem::path& output, int readingIntervalMs,
                         const std::string& autoplay, const std::vector<std::string>& extraEnvironment) {
    std::vector<std::string> env;
    // Started as from a bare X session: no runtime folder of the desktop.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("QT_QPA_PLATFORM=", 0) != 0 && text.rfind("TAVO_", 0) != 0 &&
            text.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(text);
    }
    env.insert(env.end(), {"QT_QPA_PLATFORM=offscreen", "TAVO_DEMO_AUTOPLAY=" + autoplay,
                           "TAVO_DEMO_INTERVAL=" + std::to_string(readingIntervalMs)});
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> args = {program, "--demo", "--home", home.string()};
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&m_pid, program.c_str(), &files, &attributes, argv.data(), envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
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
