#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cruisedb/CruiseStation.h"
#include "model/Program.h"

namespace tavo {

struct RebuildSkip {
    std::string file;  // "chl003"
    std::string why;   // "a base file never run"
};

struct RebuildResult {
    std::string database;  // the database written
    int stations = 0;
    int samples = 0;
    std::vector<RebuildSkip> skipped;
    // Stations whose rows lack what only their report gives (vial, Chla, Phaeo, QC): a save cut
    // short between the station file and the report.
    std::vector<RebuildSkip> incomplete;
    std::string error;  // when the database could not be written at all
};

// Done stations of all, after each station file.
// Reading back what a save wrote, as the rebuild reads it.
// A station file's sample line: split at its blanks, or, for a line of an earlier version whose
// fields touch ("  09100.5"), at the layout's widths.
std::vector<std::string> SampleLineFields(const std::string& line);
// A reading as the station file keeps it: "09000" is 0.9; nothing for fewer than five characters.
std::optional<double> StoredReadingValue(const std::string& digits);
// A copro line of the HTML report's right column, unescaped ("Copro 3-1: 0.1230/0.1250").
struct ReportCopro {
    std::string id;  // "3-1"
    std::optional<double> begin;
    std::optional<double> end;
};
std::optional<ReportCopro> ReportCoproOf(const std::string& line);

using RebuildProgress = std::function<void(int done, int total)>;

// The stations of the data folder (configuration line 3) as the saves wrote them: each station file
// chlNNN with its HTML report (vial numbers, results, reader, read time, copros), its reading log
// (run date), its station export (remarks) and its CTD header and marker files (position, UTC time,
// cast type). A second cast in a report is the next processing number's station, as the save made it.
// A sample line whose report row is missing or of another save (its S#, depth, filtered volume,
// Rb or Ra differ) gets nothing from the report, and its file is listed in incomplete.
std::vector<CruiseStation> StationsFromFiles(Program& program, std::vector<RebuildSkip>& skipped,
                                             const RebuildProgress& progress = {},
                                             std::vector<RebuildSkip>* incomplete = nullptr);

// Replaces the configured cruise's database by the stations of the files, in one transaction, and
// copies it into the backup folder. Running it again gives the same database.
RebuildResult RebuildCruiseDatabase(Program& program, const RebuildProgress& progress = {});

}  // namespace tavo
