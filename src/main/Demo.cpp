#include "main/Demo.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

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

void Complain(const std::string& text) {
    std::fprintf(stderr, "tavo: %s\n", text.c_str());
}

// Runs in the windows' event loop once the main menu is up.
void StartBench(Program& program, const fs::path& simulator, const fs::path& link) {
    auto* sim = new DemoSimulator(qApp);
    std::string error;
    if (!sim->Start(QString::fromStdString(simulator.string()), link, error)) {
        Complain(error);
        QMessageBox::critical(nullptr, "TAvo demo", QString::fromStdString(error));
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(kDemoFailed); });
        return;
    }
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, sim, [sim] { sim->Stop(); });
    new VirtualBench(program, *sim, qApp);
}

}  // namespace

int RunDemo(int& argc, char** argv, const std::string& homeOption) {
    const fs::path home = ResolveDemoHome(homeOption);
    std::string error;
    if (!BuildDemoHome(home, error)) {
        Complain(error);
        return kDemoFailed;
    }
    const fs::path simulator = FindSimulator(argc > 0 ? argv[0] : nullptr);
    if (simulator.empty()) {
        Complain("the demo needs tavo-fluorosim beside tavo or on the PATH.");
        return kDemoFailed;
    }
    std::fprintf(stderr,
                 "tavo: demo folder %s (emptied and rebuilt at every start of the demo)\n"
                 "tavo: press Run Samples, log in, then press Start; the fluorometer is %s\n",
                 home.string().c_str(), simulator.string().c_str());
    const fs::path link = home / kDeviceLink;
    WindowOptions options{PathMapper(home, home / "drives"), link.string(), {}};
    options.started = [&](Program& program) { StartBench(program, simulator, link); };
    return RunWindows(argc, argv, options);
}

}  // namespace tavo
