#include "ProgramAtStation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <system_error>
#include <vector>

#include "app/Login.h"
#include "app/MainMenu.h"
#include "app/Windows.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "config/ConfigurationTemplate.h"
#include "config/PortSetting.h"
#include "model/AquireScreen.h"
#include "model/Events.h"

namespace tavo::testing {
namespace {

// The base file as the creation form writes it: bottles 07 onwards, depth placeholder 3.
std::vector<std::string> BaseFile(int samples) {
    const std::string count = std::to_string(samples);
    std::vector<std::string> lines = {
        "93.3 26.7", "KALDER", "0.0 0.0 0.0 0.0", "0.0 0.0 0.0 0.0",
        std::string(kStationProcNumber) + (count.size() == 1 ? "   " : "  ") + count + " 0.00987 2.011"};
    for (int i = 0; i < samples; ++i)
        lines.push_back("2 " + PadText(std::to_string(7 + i), 2, "L", "0") + "    3  138 8 ");
    return lines;
}

}  // namespace

void WriteHome(Program& program, const StationSetup& setup) {
    program.configuration.lines = ConfigurationTemplate();
    Configuration& cfg = program.configuration;
    SetConfigValue(cfg, 3, kStationDataPath, 34, "R");
    SetConfigValue(cfg, 4, "c:\\tavo\\mrk\\", 34, "R");
    SetConfigValue(cfg, 5, "c:\\tavo\\backup\\", 34, "R");
    SetConfigValue(cfg, 13, std::to_string(setup.readsToAverage), 34, "R");
    if (!setup.port.empty()) SetPortValue(cfg, setup.port);
    SaveConfiguration(program);
    program.files.CreateFolders(kStationDataPath);
    program.files.CreateFolders("c:\\tavo\\backup\\");
    program.files.WriteLines(std::string(kStationDataPath) + "chl" + kStationProcNumber,
                             BaseFile(setup.samples));
}

PathMapper HomeMapper(const std::filesystem::path& home) {
    return PathMapper(home, home / "drives");
}

bool ComeToStation(Program& program, std::string& error) {
    LoadMainMenu(program);
    Screen& menu = program.screens.FrmMain;
    Click(program, menu, menu.At("Command1", kButtonRunSamples));
    if (program.screens.frmLogin.Find("cmdOK") == nullptr) {
        error = "\"Run Samples\" showed no login";
        return false;
    }
    LoginInitialsBox(program).text = "TQA";
    LoginOk(program);
    if (RunStep(program) != kStepStart) {
        error = "the login left the step \"" + RunStep(program) + "\"";
        return false;
    }
    return true;
}

bool OpenStation(Program& program, const StationSetup& setup, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(setup.home, code);
    WriteHome(program, setup);
    if (!ComeToStation(program, error)) return false;
    if (program.station.SampleCount != setup.samples || program.station.ProcNumber != kStationProcNumber) {
        error = "station " + std::string(kStationProcNumber) +
                " did not load: " + std::to_string(program.station.SampleCount) +
                " samples, processing number \"" + program.station.ProcNumber + "\"";
        return false;
    }
    return true;
}

ProgramAtStation::ProgramAtStation(const StationSetup& setup)
    : host(HomeMapper(setup.home), setup.serialDevice),
      program(host, TextFiles(HomeMapper(setup.home))),
      m_setup(setup) {
    AttachWindows(program);
    host.Attach(program);
}

bool ProgramAtStation::Open(std::string& error) {
    if (!OpenStation(program, m_setup, error)) return false;
    if (!host.Asked().empty()) {
        error = "the start asked \"" + host.Asked().front() + "\"";
        return false;
    }
    return true;
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;  // so the wait looks again even when nothing else happens
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace tavo::testing
