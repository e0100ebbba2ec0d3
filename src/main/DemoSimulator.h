#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>

class QProcess;

namespace tavo {

// tavo-fluorosim run for the demo: started on a pseudo-terminal that a fixed link names, steered
// through its standard input, and ended with the program.
class DemoSimulator : public QObject {
public:
    explicit DemoSimulator(QObject* parent = nullptr);
    ~DemoSimulator() override;

    // Starts the simulator and points link at its pseudo-terminal; false and error on failure.
    bool Start(const QString& executable, const QStringList& arguments, const std::filesystem::path& link,
               std::string& error);
    // One command line ("phase sample", "acid 2.0").
    void Send(const std::string& command);
    // Asks the simulator to quit, and kills it when it does not.
    void Stop();

private:
    QProcess* m_process;
};

// tavo-fluorosim beside the program (installed), in the build tree's src/sim, or on the PATH;
// empty when there is none.
std::filesystem::path FindSimulator(const char* argv0);

}  // namespace tavo
