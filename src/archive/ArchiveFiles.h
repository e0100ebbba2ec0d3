#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveSettings.h"
#include "archive/ArchiveText.h"
#include "common/TextFiles.h"
#include "cruisedb/CruiseSample.h"
#include "model/Program.h"

namespace tavo {

// The archive files of a cruise, each written from the whole cruise database.
enum class ArchiveKind { Seabass, Odv, Section };

// "seabass", "odv", "section"; none for any other word.
std::optional<ArchiveKind> ArchiveKindNamed(std::string_view word);

struct ArchiveFile {
    std::string name;  // "0707SL_pigments.sb", "0707SL_odv.txt", "0707SLsection.htm"
    std::vector<std::string> lines;
    std::vector<std::string> naSettings;  // SeaBASS only: the keys of archive.cfg still written NA
};

// cruise is the cruise code as the program keeps it (Windows-1252); samples are UTF-8.
ArchiveFile BuildArchiveFile(ArchiveKind kind, const std::vector<CruiseSample>& samples,
                             const std::string& cruise, const ArchiveSettings& settings,
                             const DetectionLimits& limits = {});

// The lower limits of detection established for the cruise's fluorometer results; none yet.
DetectionLimits CruiseDetectionLimits(const std::filesystem::path& database, const std::string& cruise);

// The samples the archive files carry: the cruise's rows of the cruise database's samples view,
// texts UTF-8, without the lab and calibration runs; empty with why set when the database cannot be
// read.
std::vector<CruiseSample> ArchiveSamples(const std::filesystem::path& database, const std::string& cruise,
                                         std::string* why = nullptr);

// archive.cfg of the program home; a missing one is first written with its comments (created
// then tells). A file that cannot be read or written leaves every value empty.
ArchiveSettings LoadArchiveSettings(const TextFiles& files, bool* created = nullptr);

// "The SeaBASS header values investigators, contact are still NA: fill them in PATH." for the
// keys of naSettings; "" when there are none.
std::string NaSettingsNotice(const std::vector<std::string>& naSettings, const std::string& settingsPath);

// The last write of a station save: the SeaBASS pigment file, the ODV spreadsheet and the cruise
// section in the data folder, each replaced whole, from the cruise database as the save left it.
// A failed write asks to try again (OK) or to go on without that file (Cancel: its name goes to
// notWritten); a database that is there but cannot be read is said once a run. True: the save goes
// on either way.
bool WriteArchiveFilesOfSave(Program& program, std::vector<std::string>* notWritten = nullptr);

// Written after the archive files: the quality page in the data folder, from the cruise database's
// quality views as the save left them. A failed write asks like the others (Cancel: its name goes to
// notWritten). notices gets, for each processing number given, what needs a look there ("" for none).
bool WriteQualityPageOfSave(Program& program, const std::vector<std::string>& procNumbers,
                            std::vector<std::string>* notWritten, std::vector<std::string>* notices);

}  // namespace tavo
