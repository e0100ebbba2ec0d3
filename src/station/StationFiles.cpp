#include "station/StationFiles.h"

#include "common/Text.h"
#include "model/Configuration.h"
#include "station/WriteRetry.h"

namespace tavo {
namespace {

constexpr std::string_view kHomeFolder = "C:\\tavo\\";
constexpr std::string_view kHomeFolderResults = "C:\\tAvo\\";

}  // namespace

std::string WithBackslash(std::string folder) {
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
    return folder;
}

std::string ConfiguredDataPath(const Program& program) {
    return WithBackslash(ConfigValue(program.configuration, 3, 30));
}

void DeriveFluorPrefix(Program& program) {
    program.shared.FluorPrefix = Left(Trim(ConfigValue(program.configuration, 6, 30)), 4);
}

void DeriveStationFileNames(Program& program, const std::string& basePath) {
    StationState& station = program.station;
    const SharedValues& shared = program.shared;
    station.ReadingLog = basePath + ".csv";
    station.ReportPath = basePath + ".prn";
    station.ChldbPath = shared.DataPath + shared.CruiseCode + "Chldb.csv";
    const std::string name = "chl" + station.ProcNumber;
    const bool backupListed = shared.BackupDir != "\\" && program.files.FolderHasFile(shared.BackupDir);
    if (backupListed) {
        station.ReadingLogBackup = shared.BackupDir + name + ".tmp";
        station.BackupResultLog = shared.BackupDir + name + ".prn";
    } else {
        station.ReadingLogBackup = std::string(kHomeFolder) + shared.CruiseCode + name + ".tmp";
        station.BackupResultLog = std::string(kHomeFolderResults) + shared.CruiseCode + name + ".prn";
    }
}

bool EnsureReadingLog(Program& program) {
    const std::string& path = program.station.ReadingLog;
    if (program.files.FileExists(path)) return true;
    return AppendWithRetry(program, path, kReadingLogHeader);
}

std::string StandardReadFile(const Program& program, std::string_view suffix) {
    const SharedValues& shared = program.shared;
    return shared.DataPath + Trim(shared.CruiseCode) + shared.FluorPrefix + std::string(suffix);
}

}  // namespace tavo
