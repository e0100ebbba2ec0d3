#include "main/DemoHome.h"

#include <QLockFile>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "calibration/CalibrationSheet.h"
#include "common/ProgramHome.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "headless/HeadlessHost.h"
#include "main/DemoCruise.h"
#include "main/DemoStation.h"
#include "model/Program.h"
#include "station/BaseFile.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

// Marks a folder this demo built, so a later demo may empty it again.
constexpr const char* kDemoMark = ".tavo-demo";
// Held while a demo runs in the folder; it survives the emptying.
constexpr const char* kDemoLock = ".tavo-demo.lock";

constexpr const char* kDataPath = "c:\\tavo\\demo\\chl\\";
constexpr const char* kCtdPath = "c:\\tavo\\demo\\CTD\\";  // the data path with "CTD\" for its last folder
constexpr const char* kMarkPath = "c:\\tavo\\demo\\mrk\\";
constexpr const char* kBackupPath = "c:\\tavo\\demo\\backup\\";

// The station the demo runs, and the one the configuration records as run before it.
constexpr const char* kProcNumber = "007";
constexpr const char* kLastProcNumber = "006";
constexpr const char* kLineSta = "93.3 30.0";
constexpr const char* kNextProcNumber = "008";
constexpr const char* kNextLineSta = "93.3 35.0";
constexpr long kFirstBottle = 7;
constexpr std::size_t kBaseHeaderLines = 5;

// A folder the demo may empty: missing, empty, or built by an earlier demo; never a home of the analyst.
bool MayEmpty(const fs::path& home, std::string& error) {
    std::error_code code;
    const fs::path target = fs::weakly_canonical(home, code);
    const char* userHome = std::getenv("HOME");
    for (const fs::path& guarded : {ResolveHome(""), fs::path(userHome ? userHome : "/"), fs::path("/")}) {
        const fs::path other = fs::weakly_canonical(guarded, code);
        const auto [end, _] = std::mismatch(target.begin(), target.end(), other.begin(), other.end());
        if (end == target.end()) {  // the target is that folder or holds it
            error = "The demo will not use " + home.string() + ": it holds " + other.string() + ".";
            return false;
        }
    }
    bool empty = true;
    for (const auto& entry : fs::directory_iterator(home, code))
        empty = empty && entry.path().filename() == kDemoLock;
    if (!fs::exists(home, code) || empty || fs::exists(home / kDemoMark, code)) return true;
    error = "The demo will not empty " + home.string() +
            ": it holds files of its own. Name an empty folder with --home.";
    return false;
}

bool EmptyFolder(const fs::path& home, std::string& error) {
    std::error_code code;
    fs::create_directories(home, code);
    for (const auto& entry : fs::directory_iterator(home, code))
        if (entry.path().filename() != kDemoLock) fs::remove_all(entry.path(), code);
    if (code || !fs::is_directory(home)) {
        error = "The demo folder " + home.string() + " cannot be prepared" +
                (code ? " (" + code.message() + ")" : std::string()) + ".";
        return false;
    }
    return true;
}

void WriteConfiguration(Program& program, const char* lastProcNumber) {
    CreateDefaultConfiguration(program);
    Configuration& cfg = program.configuration;
    // The editor's width, so each comment stays at character 36.
    SetConfigValue(cfg, 3, kDataPath, 34, "R");
    SetConfigValue(cfg, 4, kMarkPath, 34, "R");
    SetConfigValue(cfg, 5, kBackupPath, 34, "R");
    // The record of the station before, as the station save leaves it.
    SetConfigValue(cfg, 21, lastProcNumber, 3, "R");
    SetConfigValue(cfg, 22, "093.3 028.0", 30, "R");
    SetConfigValue(cfg, 25, "7/9/2007 11:05:20 PM", 30, "R");
    SetConfigValue(cfg, 26, "7/10/2007 1:12:40 AM", 30, "R");
    SetConfigValue(cfg, 27, "TQA", 3, "L");
    SetConfigValue(cfg, 28, "24", 3, "L");
    SaveConfiguration(program);
}

std::string CtdName(const Program& program, const char* suffix) {
    return Left(Trim(program.configuration.lines[0]), 4) + kProcNumber + suffix;
}

bool WriteCtdFiles(Program& program) {
    const std::vector<std::string> header = {
        "* TAvo demo cast header",
        "* UpLoad Time = Jul 10 2007 13:02:17",
        "** Station: 093.3 030.0",
        "** Cast Type: ROS",
        kDemoNmeaLatitude,
        kDemoNmeaLongitude,
        kDemoNmeaUtc,
    };
    // One bottle closed per sample; the last one sets the filtration time.
    const std::vector<std::string> marks = {
        "bottle 1 mark  scan   6240  Jul 10 2007 13:30:12",
        "bottle 2 mark  scan   7615  Jul 10 2007 13:37:40",
        "bottle 3 mark  scan   8812  Jul 10 2007 13:41:10",
        "bottle 4 mark  scan  10243  Jul 10 2007 13:49:02",
        "bottle 5 mark  scan  11987  Jul 10 2007 13:57:45",
        "bottle 6 mark  scan  13320  Jul 10 2007 14:05:33",
    };
    return program.files.WriteLines(std::string(kCtdPath) + CtdName(program, ".hdr"), header) &&
           program.files.WriteLines(std::string(kMarkPath) + CtdName(program, ".mrk"), marks);
}

// Blanks and copros of earlier stations of the cruise, so the station shows their averages.
bool WriteLoggedStandards(Program& program) {
    const Configuration& cfg = program.configuration;
    const std::string stem = kDataPath + ConfigValue(cfg, 0, 30) + Left(ConfigValue(cfg, 6, 30), 4);
    return program.files.WriteLines(stem + "blk", {"0.0049", "0.0052", "0.0051"}) &&
           program.files.WriteLines(stem + ConfigValue(cfg, 29, 30), {"1.5296", "1.5312", "1.5305"}) &&
           program.files.WriteLines(stem + ConfigValue(cfg, 31, 30), {"5.0281", "5.0315", "5.0302"});
}

// As the creation form writes it, with the depths of the cast typed in over its placeholder 3.
bool WriteBaseFile(Program& program, const char* procNumber, const char* lineSta, std::vector<int> depths = {}) {
    if (depths.empty())
        for (const DemoSample& sample : DemoSamples()) depths.push_back(sample.depth);
    NewBaseFile file;
    file.procNumber = procNumber;
    file.lineSta = lineSta;
    file.sampleCount = std::to_string(depths.size());
    file.samples = static_cast<double>(depths.size());
    file.startBottle = kFirstBottle;
    std::vector<std::string> lines = BaseFileLines(program, file);
    constexpr std::string_view kPlaceholder = "    3  ";
    for (std::size_t i = 0; i < depths.size(); ++i) {
        std::string& line = lines[kBaseHeaderLines + i];
        const std::size_t at = line.find(kPlaceholder);
        if (at != std::string::npos)
            line.replace(at, kPlaceholder.size() - 2, PadText(std::to_string(depths[i]), 5, "L"));
    }
    return program.files.WriteLines(std::string(kDataPath) + "chl" + procNumber, lines);
}

// The demo's station and the one after it, which "Next Station" brings up.
bool WriteBaseFiles(Program& program) {
    return WriteBaseFile(program, kProcNumber, kLineSta) &&
           WriteBaseFile(program, kNextProcNumber, kNextLineSta);
}

}  // namespace

fs::path ResolveDemoHome(const std::string& option) {
    if (!option.empty()) return fs::absolute(option);
    const char* userHome = std::getenv("HOME");
    return fs::path(userHome && *userHome ? userHome : ".") / ".local" / "share" / "tavo-demo";
}

std::unique_ptr<QLockFile> LockDemoHome(const fs::path& home, std::string& error) {
    if (!MayEmpty(home, error)) return nullptr;
    std::error_code code;
    fs::create_directories(home, code);
    auto lock = std::make_unique<QLockFile>(QString::fromStdString((home / kDemoLock).string()));
    lock->setStaleLockTime(0);  // only a demo that is still running holds the folder
    if (lock->tryLock(0)) return lock;
    error = lock->error() == QLockFile::LockFailedError
                ? "Another demo is running in " + home.string() +
                      ". End it first, or name another folder with --home."
                : "The demo folder " + home.string() + " cannot be locked" +
                      (code ? " (" + code.message() + ")" : std::string()) + ".";
    return nullptr;
}

namespace {

// The CAL run, its sheet as the analyst types it, and the station after it.
bool WriteCalibrationRun(Program& program) {
    const std::vector<int> depths(DemoDilutions().size(), 0);
    const std::string sheet = CalibrationSheetPath(ConfigValue(program.configuration, 0, 30), kDemoCalibrationRun);
    return WriteBaseFile(program, kDemoCalibrationRun, "CAL 0709", depths) &&
           WriteBaseFile(program, "991", kNextLineSta) && program.files.CreateFolders("c:\\tavo\\calibrations\\") &&
           program.files.WriteLines(sheet, DemoCalibrationSheet());
}

}  // namespace

bool BuildDemoHome(const fs::path& home, std::string& error, bool calibration) {
    if (!MayEmpty(home, error) || !EmptyFolder(home, error)) return false;
    std::string problem;
    HeadlessHost host([](const std::string&) {}, [&](const std::string& what) { problem = what; });
    Program program(host, TextFiles(PathMapper(home, home / "drives")));
    const bool written = program.files.WriteLines(std::string("c:\\tavo\\") + kDemoMark, {"TAvo demo"}) &&
                         program.files.CreateFolders(kDataPath) && program.files.CreateFolders(kCtdPath) &&
                         program.files.CreateFolders(kMarkPath) && program.files.CreateFolders(kBackupPath);
    if (written) WriteConfiguration(program, calibration ? "989" : kLastProcNumber);
    if (!written || !(calibration ? WriteCalibrationRun(program) : WriteBaseFiles(program)) || !WriteCtdFiles(program) || !WriteLoggedStandards(program) ||
        !WriteDemoCruiseDatabase(home, ConfigValue(program.configuration, 0, 30), problem) ||
        !problem.empty()) {
        error =
            "The demo files cannot be written in " + home.string() + (problem.empty() ? "." : ": " + problem);
        return false;
    }
    return true;
}

}  // namespace tavo
