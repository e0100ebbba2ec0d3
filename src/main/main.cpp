#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/ProgramHome.h"
#include "gui/CalibrationWindow.h"
#include "gui/GuiApp.h"
#include "gui/RuntimeFolder.h"
#include "headless/ScriptRunner.h"
#include "main/ArchiveExport.h"
#include "main/CalibrateCommand.h"
#include "main/CruiseRebuildCommand.h"
#include "main/Demo.h"
#include "main/StartWarmUp.h"

namespace {

struct Options {
    std::string home;
    std::string drives;
    std::string serial;
    std::string script;
    std::string exportKind;
    std::string out;
    std::string cruiseDb;
    std::string calibrate;
    std::string sheet;
    std::string estimator;
    bool accept = false;
    bool window = false;
    bool cruiseFinalize = false;
    bool headless = false;
    bool cruiseRebuild = false;
    bool demo = false;
};

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

void Usage() {
    std::puts(
        "Usage: tavo [--home DIR] [--drives DIR] [--serial DEVICE]\n"
        "  or:  tavo --headless --script FILE [--home DIR] [--drives DIR]\n"
        "  or:  tavo --demo [--home DIR]\n"
        "  or:  tavo --export seabass|odv|section|qc [--home DIR] [--drives DIR] [--cruise-db PATH] [--out "
        "DIR]\n"
        "  or:  tavo --cruise-rebuild [--home DIR] [--drives DIR] [--cruise-db PATH]\n"
        "  or:  tavo --calibrate NNN [--home DIR] [--drives DIR] [--sheet FILE] "
        "[--estimator origin|mean|intercept] [--accept]\n"
        "  or:  tavo --calibrate NNN --window [--home DIR] [--drives DIR]\n"
        "  or:  tavo --cruise-finalize [--home DIR] [--drives DIR] [--cruise-db PATH]\n"
        "  or:  tavo --help | --version\n"
        "\n"
        "Logs a benchtop fluorometer on a serial port for extracted chlorophyll: the port is\n"
        "configuration line 9 of tavo.cfg in the program folder, a port number (1 is /dev/ttyS0)\n"
        "or a device such as /dev/ttyUSB0.\n"
        "\n"
        "Options:\n"
        "  --home DIR                program folder (c:\\tavo\\): default $TAVO_HOME, else\n"
        "                            ~/.local/share/tavo\n"
        "  --drives DIR              folder of the drive letters (X:\\ is DIR/x): default $TAVO_DRIVES, "
        "else\n"
        "                            HOME/drives\n"
        "  --serial DEVICE           the fluorometer's serial device, in place of configuration line 9:\n"
        "                            default $TAVO_SERIAL, else line 9 (port n is /dev/ttyS<n-1>)\n"
        "  --cruise-db PATH          the cruise database: default $TAVO_CRUISE_DB, else\n"
        "                            HOME/cruises/CRUISE.sqlite\n"
        "  --cruise-rebuild          build the configured cruise's database anew from its station files\n"
        "  --calibrate NNN           F and tau from the saved CAL run NNN and its sheet\n"
        "                            (HOME/calibrations/CRUISE_NNN.cal, or --sheet FILE): report,\n"
        "                            database record, and with --accept configuration lines 7 and 8;\n"
        "                            --estimator chooses how F is fitted; --window opens the\n"
        "                            calibration window instead\n"
        "  --cruise-finalize         the final values of the cruise from the calibrations before and\n"
        "                            after it\n"
        "  --headless --script FILE  run a scenario script without windows and print its transcript\n"
        "  --demo                    run a whole station against the fluorometer simulator, in its own "
        "folder\n"
        "                            (--home DIR, else ~/.local/share/tavo-demo); TAVO_DEMO_AUTOPLAY=1\n"
        "                            presses the buttons too, TAVO_DEMO_INTERVAL=MS sets the time between\n"
        "                            readings (1000)\n"
        "  --export KIND             write the cruise's SeaBASS pigment file, ODV spreadsheet, cruise\n"
        "                            section or quality page (qc) from its database, into the data\n"
        "                            folder of tavo.cfg or the --out folder\n"
        "  --help                    show this text\n"
        "  --version                 show the version");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--home") {
            if (!value(options.home)) return false;
        } else if (arg == "--drives") {
            if (!value(options.drives)) return false;
        } else if (arg == "--serial") {
            if (!value(options.serial)) return false;
        } else if (arg == "--script") {
            if (!value(options.script)) return false;
        } else if (arg == "--export") {
            if (!value(options.exportKind)) return false;
        } else if (arg == "--out") {
            if (!value(options.out)) return false;
        } else if (arg == "--cruise-db") {
            if (!value(options.cruiseDb)) return false;
        } else if (arg == "--calibrate") {
            if (!value(options.calibrate)) return false;
        } else if (arg == "--sheet") {
            if (!value(options.sheet)) return false;
        } else if (arg == "--estimator") {
            if (!value(options.estimator)) return false;
        } else if (arg == "--accept") {
            options.accept = true;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--cruise-finalize") {
            options.cruiseFinalize = true;
        } else if (arg == "--cruise-rebuild") {
            options.cruiseRebuild = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            std::exit(0);
        } else if (arg == "--version") {
            std::puts("tavo " TAVO_VERSION);
            std::exit(0);
        } else if (arg.rfind("-", 0) == 0 && arg.size() > 1 && arg.rfind("-platform", 0) != 0) {
            std::fprintf(stderr, "tavo: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    return !(options.headless && options.script.empty());
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    if (options.demo) {
        // The demo's cruise database lives in the demo's folder, never in the analyst's one.
        unsetenv("TAVO_CRUISE_DB");
        return tavo::RunDemo(argc, argv, options.home);
    }
    // Both hosts and the rebuild find the database through the variable.
    if (!options.cruiseDb.empty())
        setenv("TAVO_CRUISE_DB", std::filesystem::absolute(options.cruiseDb).c_str(), 1);
    if (!options.exportKind.empty())
        return tavo::RunArchiveExport(options.exportKind, options.home, options.drives, options.out,
                                      std::cout, std::cerr);

    const auto home = tavo::ResolveHome(options.home);
    std::string error;
    if (!tavo::PrepareHome(home, error)) {
        std::fprintf(stderr, "tavo: %s\n", error.c_str());
        return 3;
    }
    const tavo::PathMapper mapper(home, tavo::ResolveDrives(options.drives, home));
    if (options.cruiseRebuild) return tavo::RunCruiseRebuild(mapper, std::cout);
    if (!options.calibrate.empty() && options.window) {
        tavo::ProvideRuntimeFolder(home / "runtime");
        return tavo::RunCalibrationWindow(argc, argv, mapper, options.calibrate);
    }
    if (!options.calibrate.empty()) {
        tavo::CalibrateRequest request;
        request.procNumber = options.calibrate;
        if (!options.sheet.empty()) request.sheetPath = std::filesystem::absolute(options.sheet).string();
        if (!options.estimator.empty()) {
            request.estimator = tavo::EstimatorNamed(options.estimator);
            if (!request.estimator) {
                std::fprintf(stderr, "tavo: --estimator takes origin, mean or intercept, not \"%s\"\n",
                             options.estimator.c_str());
                return 2;
            }
        }
        request.accept = options.accept;
        return tavo::RunCalibrateCommand(mapper, request, std::cout);
    }
    if (options.cruiseFinalize) return tavo::RunCruiseFinalizeCommand(mapper, std::cout);
    if (options.headless) return tavo::RunScriptFile(options.script, mapper, std::cout);

    tavo::StartWarmUp warmUp;
    tavo::ProvideRuntimeFolder(home / "runtime");
    tavo::WindowOptions windows{mapper, options.serial};
    if (windows.serialDevice.empty())
        if (const char* env = std::getenv("TAVO_SERIAL")) windows.serialDevice = env;
    return tavo::RunWindows(argc, argv, windows, warmUp.Steps());
}
