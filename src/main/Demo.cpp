#include "main/Demo.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/GuiApp.h"
#include "main/DemoHome.h"
#include "main/DemoSimulator.h"
#include "main/VirtualBench.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

constexpr int kDemoFailed = 3;
// The demo's serial device: a link to the simulator's pseudo-terminal, made once it runs.
constexpr const char* kDeviceLink = "fluorometer";

struct DemoSettings {
    fs::path simulator;
    fs::path link;
    QStringList simulatorArguments;
    bool autoplay = false;
};

void Complain(const std::string& text) {
    std::fprintf(stderr, "tavo: %s\n", text.c_str());
}

// TAVO_DEMO_AUTOPLAY=1 presses the buttons too; TAVO_DEMO_INTERVAL=MS paces the readings.
void ReadEnvironment(DemoSettings& settings) {
    const char* autoplay = std::getenv("TAVO_DEMO_AUTOPLAY");
    settings.autoplay = autoplay && *autoplay && std::strcmp(autoplay, "0") != 0;
    if (const char* interval = std::getenv("TAVO_DEMO_INTERVAL"); interval && std::atoi(interval) > 0)
        settings.simulatorArguments = {"--interval", QString::number(std::atoi(interval))};
}

// Runs in the windows' event loop once the main menu is up.
void StartBench(Program& program, const DemoSettings& settings) {
    auto* sim = new DemoSimulator(qApp);
    std::string error;
    if (!sim->Start(QString::fromStdString(settings.simulator.string()), settings.simulatorArguments,
                    settings.link, error)) {
        Complain(error);
        QMessageBox::critical(nullptr, "TAvo demo", QString::fromStdString(error));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(kDemoFailed); });
        return;
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, sim, [sim] { sim->Stop(); });
    new VirtualBench(program, *sim, settings.autoplay, qApp);
}

}  // namespace

int RunDemo(int& argc, char** argv, const std::string& homeOption) {
    const fs::path home = ResolveDemoHome(homeOption);
    std::string error;
    if (!BuildDemoHome(home, error)) {
        Complain(error);
        return kDemoFailed;
    }
    DemoSettings settings;
    settings.simulator = FindSimulator(argc > 0 ? argv[0] : nullptr);
    if (settings.simulator.empty()) {
        Complain("the demo needs tavo-fluorosim beside tavo or on the PATH.");
        return kDemoFailed;
    }
    settings.link = home / kDeviceLink;
    ReadEnvironment(settings);
    std::fprintf(stderr,
                 "tavo: demo folder %s (emptied and rebuilt at every start of the demo)\n"
                 "tavo: the fluorometer is %s on a pseudo-terminal\n%s",
                 home.string().c_str(), settings.simulator.string().c_str(),
                 settings.autoplay ? "" : "tavo: press Run Samples, log in, then press Start\n");
    WindowOptions options{PathMapper(home, home / "drives"), settings.link.string(), {}};
    options.started = [settings](Program& program) { StartBench(program, settings); };
    return RunWindows(argc, argv, options);
}

}  // namespace tavo
