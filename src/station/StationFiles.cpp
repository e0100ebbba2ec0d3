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

std::string FileNameSettingRefusal(const Program& program) {
    struct Setting {
        int line;
        std::string_view name;
        std::string value;
    };
    const Setting settings[] = {
        {0, "Cruise", Trim(ConfigValue(program.configuration, 0, 30))},
        {6, "Fluorometer", Left(Trim(ConfigValue(program.configuration, 6, 30)), 4)},  // its prefix
        {29, "Copro1 (Low)", Trim(ConfigValue(program.configuration, 29, 30))},
        {31, "Copro2 (High)", Trim(ConfigValue(program.configuration, 31, 30))},
    };
    for (const Setting& setting : settings) {
        const std::string& value = setting.value;
        if (value.find_first_of("\\/") == std::string::npos && value.find("..") == std::string::npos)
            continue;
        return "The setting " + std::string(setting.name) + " (line " + std::to_string(setting.line) +
               " of tavo.cfg) is \"" + value +
               "\": it names files in the data folder and may hold no \\, / or .. . Correct it in tavo.cfg, "
               "then start TAvo again.";
    }
    return {};
}

void DeriveFluorPrefix(Program& program) {
    program.shared.FluorPrefix = Left(Trim(ConfigValue(program.configuration, 6, 30)), 4);
}

void DeriveStationFileNames(Program& program, const std::string& basePath) {
    StationState& station = program.station;
    const SharedValues& shared = program.shared;
    station.ReadingLog = basePath + ".csv";
    station.readingLogFile = {};
    station.readingLogBackupFile = {};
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
