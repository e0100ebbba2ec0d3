// The program in its windows reading an instrument, for the peak-memory benchmark: started as
// tavo starts (the same warm-up beside the display connection, main menu from the home's tavo.cfg), then "Run
// Samples", the login and "Start" pressed as an analyst would, and left reading.
//   tavo_reading_probe HOME SERIAL_DEVICE SECONDS
// After SECONDS it prints its peak and present resident memory, the step and the shown windows'
// sizes, and ends. With SECONDS 0 it only writes the station into HOME (tavo.cfg and the base
// file of station 002), as bench/start_bench.cpp does before it starts the probe.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProcessMemory.h"
#include "acquisition/MeasurementSequence.h"
#include "app/Login.h"
#include "app/MainMenu.h"
#include "gui/GuiHost.h"
#include "gui/GuiSession.h"
#include "main/StartWarmUp.h"
#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/Program.h"
#include "support/ProgramAtStation.h"
#include "support/QuietHost.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tavo_reading_probe HOME SERIAL_DEVICE SECONDS\n");
        return 2;
    }
    if (std::atoi(argv[3]) == 0) {
        tavo::testing::QuietHost host(tavo::testing::HomeMapper(argv[1]), argv[2]);
        tavo::Program program(host, tavo::TextFiles(tavo::testing::HomeMapper(argv[1])));
        tavo::testing::WriteHome(program, {argv[1], argv[2], 10, 1});
        return 0;
    }
    // As tavo's main and RunWindows start.
    tavo::StartWarmUp warmUp;
    const tavo::StartSteps steps = warmUp.Steps();
    QApplication app(argc, argv);
    QApplication::setApplicationName("tavo");
    steps.applicationReady();
    tavo::GuiSession session(tavo::WindowOptions{tavo::testing::HomeMapper(argv[1]), argv[2], {}});
    const bool started = session.Start();
    steps.windowsBuilt();
    if (!started) return 1;
    tavo::Program& program = session.State();
    // The main menu is painted before the analyst clicks.
    QTimer::singleShot(500, &app, [&] {
        session.Host().Dispatch([&] {
            tavo::Screen& menu = program.screens.FrmMain;
            tavo::Click(program, menu, menu.At("Command1", tavo::kButtonRunSamples));
        });
        session.Host().Dispatch([&] {
            tavo::LoginInitialsBox(program).text = "TQA";
            tavo::LoginOk(program);
        });
        session.Host().Dispatch([&] { tavo::PressAction(program); });
    });
    QTimer::singleShot(std::atoi(argv[3]) * 1000, &app, [&] {
        std::printf("VmHWM %ld\nVmRSS %ld\n", tavo::bench::StatusKb("self", "VmHWM"),
                    tavo::bench::StatusKb("self", "VmRSS"));
        std::printf("step %s\n", tavo::RunStep(program).c_str());
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                std::printf("window %dx%d\n", window->frameGeometry().width(),
                            window->frameGeometry().height());
        std::fflush(stdout);
        QApplication::exit(0);  // quit() asks the windows, which wait for their own Quit
    });
    return QApplication::exec();
}
