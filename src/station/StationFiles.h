#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kReadingLogHeader =
    "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10";

// Configuration line 3 with a backslash at the end.
std::string ConfiguredDataPath(const Program& program);
// A folder text with "\" appended when it ends in neither "\" nor "/".
std::string WithBackslash(std::string folder);

// FluorPrefix: the first four characters of the fluorometer name.
void DeriveFluorPrefix(Program& program);

// Names every file of the station whose base file is basePath: ReadingLog, ReportPath, ChldbPath,
// ReadingLogBackup and BackupResultLog (in the backup folder when it lists a file, else in c:\tavo\).
// Writes nothing.
void DeriveStationFileNames(Program& program, const std::string& basePath);

// Creates the reading log with its header line when it does not exist yet. A failed write asks
// to retry; false when the analyst went on without it.
bool EnsureReadingLog(Program& program);

// The settings that become parts of file names (cruise code, fluorometer prefix, copro names) may
// not lead out of the data folder: the message naming the first that holds "\\", "/" or "..",
// empty when they are all plain names.
std::string FileNameSettingRefusal(const Program& program);

// DataPath + CruiseCode + FluorPrefix + suffix: "blk", "std", LowCoproId or HighCoproId.
std::string StandardReadFile(const Program& program, std::string_view suffix);

}  // namespace tavo
