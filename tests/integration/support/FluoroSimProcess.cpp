#include "FluoroSimProcess.h"

namespace tavo::testing {

FluoroSimProcess::~FluoroSimProcess() {
    Stop();
}

bool FluoroSimProcess::Start(const QString& executable, const QStringList& arguments, std::string& error) {
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(executable, arguments);
    if (!m_process.waitForStarted(kPatienceMs)) {
        error = executable.toStdString() + " does not start: " + m_process.errorString().toStdString();
        return false;
    }
    while (!m_process.canReadLine() && m_process.waitForReadyRead(kPatienceMs)) {
    }
    const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    if (!line.startsWith("PTY ")) {
        error = "the simulator named no pseudo-terminal (it said \"" + line.toStdString() + "\")";
        Stop();
        return false;
    }
    m_device = line.mid(4).toStdString();
    return true;
}

void FluoroSimProcess::Send(const std::string& command) {
    if (m_process.state() != QProcess::Running) return;
    m_process.write((command + "\n").c_str());
    m_process.waitForBytesWritten(kPatienceMs);
}

void FluoroSimProcess::Stop() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(kPatienceMs);
}

}  // namespace tavo::testing
