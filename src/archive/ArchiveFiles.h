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

class CastParts;

// What a file of the cruise is made from. cruise is the cruise code as the program keeps it
// (Windows-1252); the samples are UTF-8. A file made at every save asks parts for what it makes of
// each cast, so that it makes again only what changed since the save before.
struct CruiseFileInput {
    const std::vector<CruiseCast>& casts;  // without the lab and calibration runs
    const std::string& cruise;
    const ArchiveSettings& settings;
    const DetectionLimits& limits;
    int labRuns = 0;  // left out
    CastParts& parts;
    std::filesystem::path database = {};  // the cruise database, for a file that reads more of it
};

ArchiveFile BuildArchiveFile(ArchiveKind kind, const CruiseFileInput& in);
ArchiveFile BuildArchiveFile(ArchiveKind kind, const std::vector<CruiseSample>& samples,
                             const std::string& cruise, const ArchiveSettings& settings,
                             const DetectionLimits& limits = {}, int labRuns = 0);

// The files the save writes into the data folder after the cruise database, in this order, all
// prepared before the first is put in place. A further file made from the cruise joins them by one
// more entry here: what it makes of each cast it keeps in in.parts (remade only for the casts that
// changed), and what the casts do not hold it reads from in.database.
using FileOfSave = ArchiveFile (*)(const CruiseFileInput& in);
const std::vector<FileOfSave>& FilesOfSave();

// The lower limits of detection established for the cruise's fluorometer results; none yet.
DetectionLimits CruiseDetectionLimits(const std::filesystem::path& database, const std::string& cruise);

// The samples the archive files carry: the cruise's rows of the cruise database's samples view,
// a finalized station's with its final values, texts UTF-8, without the lab and calibration runs; empty with why set when the database cannot be
// read.
std::vector<CruiseSample> ArchiveSamples(const std::filesystem::path& database, const std::string& cruise,
                                         std::string* why = nullptr, int* labRuns = nullptr);

// archive.cfg of the program home; a missing one is first written with its comments (created
// then tells). A file that cannot be read or written leaves every value empty.
ArchiveSettings LoadArchiveSettings(const TextFiles& files, bool* created = nullptr);

// archive.cfg's values for the files of a cruise: once the cruise has final values
// (tavo --cruise-finalize), its calibration files and date are those the final values came from.
ArchiveSettings CruiseArchiveSettings(const TextFiles& files, const std::filesystem::path& database,
                                      const std::string& cruise, bool* created = nullptr);

// "The SeaBASS header values investigators, contact are still NA: fill them in PATH." for the
// keys of naSettings; "" when there are none.
std::string NaSettingsNotice(const std::vector<std::string>& naSettings, const std::string& settingsPath);

// The last write of a station save: the files of FilesOfSave (the SeaBASS pigment file, the ODV
// spreadsheet and the cruise section) in the data folder, each replaced whole, from the cruise
// database as the save left it. Only the stations whose revision changed since the last save of
// this run are read from it, and only their casts' parts are made again (program.archiveCache).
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
