#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace tavo::testing {

// tavo-fluorosim on a new pseudo-terminal, steered through its standard input. Needs a
// QCoreApplication. The simulator is killed when this goes.
class FluoroSimProcess {
public:
    static constexpr int kPatienceMs = 5000;

    FluoroSimProcess() = default;
    ~FluoroSimProcess();
    FluoroSimProcess(const FluoroSimProcess&) = delete;
    FluoroSimProcess& operator=(const FluoroSimProcess&) = delete;

    // Starts the simulator and reads the path of its pseudo-terminal; false and error on failure.
    bool Start(const QString& executable, const QStringList& arguments, std::string& error);
    const std::string& Device() const { return m_device; }
    // One command line: "level 3.0", "acid 2.0", "phase copro-low".
    void Send(const std::string& command);
    void Stop();

private:
    QProcess m_process;
    std::string m_device;
};

}  // namespace tavo::testing
