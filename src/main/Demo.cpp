#include "main/Demo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "gui/GuiApp.h"
#include "gui/RuntimeFolder.h"
#include "main/DemoHome.h"
#include "main/DemoSimulator.h"
#include "main/DemoStation.h"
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
    int intervalMs = 1000;  // the simulator's own default
    Autoplay autoplay = Autoplay::kOff;
    fs::path pictures;  // the folder the pictures of the station go to; none when empty
    bool calibration = false;  // the station is the CAL run, calibrated and accepted at its end
};

void Complain(const std::string& text) {
    std::fprintf(stderr, "tavo: %s\n", text.c_str());
}

// TAVO_DEMO_AUTOPLAY=1 presses the buttons too (=keys: by Enter and Space); TAVO_DEMO_INTERVAL=MS
// paces the readings.
void ReadEnvironment(DemoSettings& settings) {
    const char* autoplay = std::getenv("TAVO_DEMO_AUTOPLAY");
    if (autoplay && *autoplay && std::strcmp(autoplay, "0") != 0)
        settings.autoplay = std::strcmp(autoplay, "keys") == 0 ? Autoplay::kKeys : Autoplay::kClicks;
    if (const char* interval = std::getenv("TAVO_DEMO_INTERVAL"); interval && std::atoi(interval) > 0) {
        settings.intervalMs = std::atoi(interval);
        settings.simulatorArguments = {"--interval", QString::number(settings.intervalMs)};
    }
    if (const char* pictures = std::getenv("TAVO_DEMO_PICTURES"); pictures && *pictures)
        settings.pictures = pictures;
    if (const char* station = std::getenv("TAVO_DEMO_STATION"); station && std::strcmp(station, "calibration") == 0)
        settings.calibration = true;
}

// A window as it is on screen, into a PNG file.
void Grab(const char* window, const fs::path& path) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() != window || !top->isVisible()) continue;
        if (top->grab().save(QString::fromStdString(path.string()), "PNG"))
            std::fprintf(stderr, "tavo demo: the window is in %s\n", path.string().c_str());
        else
            Complain("the picture " + path.string() + " cannot be written.");
        return;
    }
}

// The write end of the pipe that carries an ending signal into the event loop: a signal handler
// can reach nothing else.
int g_signalPipe = -1;

void OnEndSignal(int number) {
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(g_signalPipe, &byte, 1);
}

// Ctrl-C, a hang-up or a plain kill end the demo the way its windows end, so the port closes and
// the simulator is stopped.
void EndOnSignals() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_signalPipe = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [fd = ends[0]] {
        unsigned char number = 0;
        if (read(fd, &number, 1) != 1) return;
        std::fprintf(stderr, "tavo demo: ended by signal %d\n", number);
        QCoreApplication::exit(128 + number);
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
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
    std::vector<BenchSample> samples;
    if (settings.calibration) {
        for (const double dilution : DemoDilutions()) {
            const CuvetteReadings readings = StandardReadingsFor(dilution);
            samples.push_back({readings.rb, readings.ra});
        }
    } else {
        for (const DemoSample& sample : DemoSamples()) {
            const CuvetteReadings readings = ReadingsFor(sample);
            samples.push_back({readings.rb, readings.ra});
        }
    }
    auto* bench =
        new VirtualBench(program, *sim, settings.autoplay, settings.intervalMs, std::move(samples), qApp);
    if (settings.calibration) bench->CalibrateAtTheEnd();
    if (!settings.pictures.empty()) {
        bench->WhenStationInProgress(
            [folder = settings.pictures] { Grab("frmAquire", folder / "acquisition.png"); });
        bench->WhenStationDone(
            [folder = settings.pictures] { Grab("frmAquire", folder / "station-end.png"); });
    }
}

}  // namespace

int RunDemo(int& argc, char** argv, const std::string& homeOption) {
    const fs::path home = ResolveDemoHome(homeOption);
    std::string error;
    DemoSettings settings;
    ReadEnvironment(settings);
    const std::unique_ptr<QLockFile> lock = LockDemoHome(home, error);
    if (!lock || !BuildDemoHome(home, error, settings.calibration)) {
        Complain(error);
        return kDemoFailed;
    }
    settings.simulator = FindSimulator(argc > 0 ? argv[0] : nullptr);
    if (settings.simulator.empty()) {
        Complain("the demo needs tavo-fluorosim beside tavo or on the PATH.");
        return kDemoFailed;
    }
    settings.link = home / kDeviceLink;
    ProvideRuntimeFolder(home / "runtime");
    std::fprintf(
        stderr,
        "tavo: demo folder %s (emptied and rebuilt at every start of the demo)\n"
        "tavo: the fluorometer is %s on a pseudo-terminal\n%s",
        home.string().c_str(), settings.simulator.string().c_str(),
        settings.autoplay != Autoplay::kOff ? "" : "tavo: press Run Samples, log in, then press Start\n");
    WindowOptions options{PathMapper(home, home / "drives"), settings.link.string(), {}};
    options.started = [settings](Program& program) {
        EndOnSignals();
        StartBench(program, settings);
    };
    const int code = RunWindows(argc, argv, options);
    // What the run left, for whoever starts the demo from a terminal without a screen to look at.
    std::fprintf(stderr,
                 "tavo demo: the station's files (station file, reports, printout, exports) are in %s\n",
                 (home / "demo" / "chl").string().c_str());
    if (!settings.pictures.empty())
        std::fprintf(stderr, "tavo demo: the pictures of its window are in %s\n",
                     settings.pictures.string().c_str());
    // The commands to look further go to the demo's own folder, not to the analyst's.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(home / "cruises", ignored)) {
        if (entry.path().extension() != ".sqlite") continue;
        std::fprintf(stderr,
                     "tavo demo: its cruise database is %s:\n"
                     "  sqlite3 %s \"SELECT proc_number, depth_m, chla_ug_l, qc FROM samples\"\n"
                     "  tavo --export section --home %s\n",
                     entry.path().string().c_str(), entry.path().string().c_str(), home.string().c_str());
    }
    return code;
}

}  // namespace tavo
