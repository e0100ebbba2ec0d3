#include "FuzzProgram.h"

#include <unistd.h>

#include <fstream>

#include "app/AquireEvents.h"
#include "app/Windows.h"
#include "common/FileCalls.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "station/StationTableOperations.h"

namespace fs = std::filesystem;

namespace tavo::fuzz {
namespace {

class UnsyncedCalls : public FileCalls {
public:
    bool SyncData(int) override { return true; }
    bool Sync(int) override { return true; }
};

// One home for the whole process, removed when it ends.
struct ProcessHomeFolder {
    fs::path path = fs::temp_directory_path() / ("tavo-fuzz-" + std::to_string(getpid()));
    ~ProcessHomeFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& ProcessHome() {
    static const ProcessHomeFolder home;
    return home.path;
}

}  // namespace

FuzzProgram::FuzzProgram() : m_home(ProcessHome()) {
    std::error_code ignored;
    fs::remove_all(m_home, ignored);
    fs::create_directories(m_home / "drives" / "x" / "chl");
    fs::create_directories(m_home / "drives" / "x" / "backup");
    program = std::make_unique<Program>(
        host, TextFiles(PathMapper(m_home, m_home / "drives"), std::make_shared<UnsyncedCalls>()));
    Program& p = *program;
    p.configuration.lines = ConfigurationTemplate();
    AttachWindows(p);
    BuildAquireScreen(p.screens.frmAquire);
    InstallAquireHandlers(p.screens.frmAquire);
    SetUpGrid(p);
    p.shared.LowCoproId = "3-1";
    p.shared.HighCoproId = "2-5";
    p.shared.DataPath = "X:\\chl\\";
    p.shared.BackupDir = "X:\\backup\\";
    p.shared.CruiseCode = "0707SL";
    p.shared.FluorPrefix = "KALD";
    StationState& station = p.station;
    station.ProcNumber = "007";
    station.BaseFilePath = "X:\\chl\\chl007";
    station.SampleCount = 3;
    station.ReadingLog = "X:\\chl\\chl007.csv";
    station.ReadingLogBackup = "X:\\backup\\chl007.tmp";
    station.BackupResultLog = "X:\\backup\\chl007.prn";
    for (int row = 1; row <= 3; ++row) {
        const std::string bottle = "0" + std::to_string(6 + row);
        const char* fields[] = {"2", bottle.c_str(), "10", "138", "8"};
        for (int f = 0; f < 5; ++f) station.records.SetField(row + 4, f, fields[f]);
        station.table.SetCell(row, kColVial, std::to_string(20 + row));
        station.table.SetCell(row, kColSample, bottle);
        station.table.SetCell(row, kColDepth, "10");
        station.table.SetCell(row, kColFilV, "138");
        station.table.SetCell(row, kColExV, "8");
    }
    StaInfo(p, 1).text = "93.3 26.7";
    StaInfo(p, 3).text = "0.5";
    StaInfo(p, 4).text = "3";
}

void FuzzProgram::Write(const fs::path& relative, std::string_view bytes) const {
    fs::create_directories((m_home / relative).parent_path());
    std::ofstream(m_home / relative, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::pair<std::string_view, std::string_view> SplitAtZero(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = all.find('\0');
    if (zero == std::string_view::npos) return {all, {}};
    return {all.substr(0, zero), all.substr(zero + 1)};
}

}  // namespace tavo::fuzz
