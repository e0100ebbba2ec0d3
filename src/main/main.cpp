#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/ProgramHome.h"
#include "gui/GuiApp.h"
#include "gui/RuntimeFolder.h"
#include "headless/ScriptRunner.h"
#include "main/ArchiveExport.h"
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
    bool headless = false;
    bool cruiseRebuild = false;
    bool demo = false;
};

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

void Usage() {
    std::puts(
        "usage: tavo [--home DIR] [--drives DIR] [--serial DEVICE]\n"
        "       tavo --headless --script FILE [--home DIR] [--drives DIR]\n"
        "       tavo --demo [--home DIR]\n"
        "       tavo --export seabass|odv|section|qc [--home DIR] [--drives DIR] [--cruise-db PATH] [--out "
        "DIR]\n"
        "       tavo --cruise-rebuild [--home DIR] [--drives DIR] [--cruise-db PATH]\n"
        "       tavo --help | --version\n"
        "  --home DIR       program folder (c:\\tavo\\): default $TAVO_HOME, else ~/.local/share/tavo\n"
        "  --drives DIR     folder of the drive letters (X:\\ is DIR/x): default $TAVO_DRIVES, else "
        "HOME/drives\n"
        "  --serial DEVICE  the fluorometer's serial device for every port number: default $TAVO_SERIAL,\n"
        "                   else port n is /dev/ttyS<n-1>\n"
        "  --cruise-db PATH the cruise database: default $TAVO_CRUISE_DB, else HOME/cruises/CRUISE.sqlite\n"
        "  --cruise-rebuild build the configured cruise's database anew from its station files\n"
        "  --headless --script FILE  run a scenario script without windows and print its transcript\n"
        "  --demo           run a whole station against the fluorometer simulator, in its own folder\n"
        "                   (--home DIR, else ~/.local/share/tavo-demo); TAVO_DEMO_AUTOPLAY=1 presses the\n"
        "                   buttons too, TAVO_DEMO_INTERVAL=MS sets the time between readings (1000)\n"
        "  --export KIND    write the cruise's SeaBASS pigment file, ODV spreadsheet, cruise section or\n"
        "                   quality page (qc)\n"
        "                   from its database, into the data folder of tavo.cfg or the --out folder\n"
        "  --help           show this text\n"
        "  --version        show the version");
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
    if (options.headless) return tavo::RunScriptFile(options.script, mapper, std::cout);

    tavo::StartWarmUp warmUp;
    tavo::ProvideRuntimeFolder(home / "runtime");
    tavo::WindowOptions windows{mapper, options.serial};
    if (windows.serialDevice.empty())
        if (const char* env = std::getenv("TAVO_SERIAL")) windows.serialDevice = env;
    return tavo::RunWindows(argc, argv, windows, warmUp.Steps());
}
