#include "main/DemoSimulator.h"

#include <QProcess>
#include <QStandardPaths>
#include <system_error>

#ifdef __linux__
#include <signal.h>
#include <sys/prctl.h>
#endif

namespace fs = std::filesystem;

namespace tavo {
namespace {

constexpr const char* kSimulatorName = "tavo-fluorosim";
constexpr int kStartMs = 5000;
constexpr int kStopMs = 2000;
constexpr const char* kPtyPrefix = "PTY ";

bool IsProgram(const fs::path& path) {
    std::error_code code;
    return fs::is_regular_file(path, code) &&
           (fs::status(path, code).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

}  // namespace

fs::path FindSimulator(const char* argv0) {
    std::error_code code;
    fs::path self = fs::read_symlink("/proc/self/exe", code);
    if (code || self.empty()) self = fs::absolute(argv0 ? argv0 : "", code);
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate : {folder / kSimulatorName, folder / "src" / "sim" / kSimulatorName})
        if (IsProgram(candidate)) return candidate;
    const QString onPath = QStandardPaths::findExecutable(kSimulatorName);
    return onPath.isEmpty() ? fs::path() : fs::path(onPath.toStdString());
}

DemoSimulator::DemoSimulator(QObject* parent) : QObject(parent), m_process(new QProcess(this)) {
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef __linux__
    // The simulator goes with the program even when the program is killed.
    m_process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
}

DemoSimulator::~DemoSimulator() {
    Stop();
}

bool DemoSimulator::Start(const QString& executable, const QStringList& arguments, const fs::path& link,
                          std::string& error) {
    m_process->start(executable, arguments);
    if (!m_process->waitForStarted(kStartMs)) {
        error = "The fluorometer simulator " + executable.toStdString() +
                " cannot be started: " + m_process->errorString().toStdString();
        return false;
    }
    while (!m_process->canReadLine() && m_process->waitForReadyRead(kStartMs)) {
    }
    const QString line = QString::fromLocal8Bit(m_process->readLine()).trimmed();
    if (!line.startsWith(kPtyPrefix)) {
        error = "The fluorometer simulator did not name its pseudo-terminal.";
        Stop();
        return false;
    }
    const fs::path pty = line.mid(int(std::char_traits<char>::length(kPtyPrefix))).toStdString();
    std::error_code code;
    fs::remove(link, code);
    fs::create_symlink(pty, link, code);
    if (code) {
        error = "The link " + link.string() + " to " + pty.string() + " cannot be made: " + code.message();
        Stop();
        return false;
    }
    return true;
}

void DemoSimulator::Send(const std::string& command) {
    if (m_process->state() != QProcess::Running) return;
    m_process->write((command + "\n").c_str());
}

void DemoSimulator::Stop() {
    if (m_process->state() == QProcess::NotRunning) return;
    m_process->write("quit\n");
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(kStopMs)) {
        m_process->kill();
        m_process->waitForFinished(kStopMs);
    }
}

}  // namespace tavo
