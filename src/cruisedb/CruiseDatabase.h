#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cruisedb/CruiseDetectionLimit.h"
#include "cruisedb/CruiseSample.h"
#include "cruisedb/CruiseStation.h"
#include "cruisedb/DatabaseRefusal.h"
#include "cruisedb/Sqlite.h"
#include "model/Program.h"

namespace tavo {

inline constexpr const char* kCruiseDatabaseVariable = "TAVO_CRUISE_DB";

// "0707SL.sqlite": the cruise code with every character that could leave the folder made "_".
std::string CruiseDatabaseFileName(std::string_view cruiseCode);
// $TAVO_CRUISE_DB (set by --cruise-db) when given, else HOME/cruises/CRUISE.sqlite.
std::filesystem::path CruiseDatabasePath(const std::filesystem::path& home, std::string_view cruiseCode);
// The configured cruise's database: the cruise code of the acquisition screen, else of tavo.cfg.
std::filesystem::path CruiseDatabasePath(const Program& program);

// Opens the database, creating it and its folder when missing, set up so that a kill or a power cut
// leaves each transaction whole or absent. Throws sql::Error; Unusable() tells a locked or damaged
// file from a write that failed, and DatabaseRefused a file it never writes (changing nothing in it).
std::unique_ptr<sql::Database> OpenCruiseDatabase(const std::filesystem::path& file,
                                                  const char* vfs = nullptr);

// Replaces each station's rows (by cruise and processing number) in one transaction. The stations'
// texts are the program's (Windows-1252); the database keeps them as UTF-8.
void WriteCruiseStations(sql::Database& db, const std::vector<CruiseStation>& stations);

// A consistent copy of the whole database at to, through a temporary file renamed over it.
void CopyCruiseDatabase(sql::Database& db, const std::filesystem::path& to, const char* vfs = nullptr);

// Where a database stands: its key, its last revision and the size of its schema. Two files
// that stand at the same place hold the same rows (every change of a row gives a new revision).
struct RevisionMark {
    std::string databaseKey;
    long long last = -1;
    long long schema = -1;
    friend bool operator==(const RevisionMark&, const RevisionMark&) = default;
};
RevisionMark CruiseRevisionMark(sql::Database& db);

// Brings the copy at to up to date with db after stations were written into db, which stood at
// before: a copy that stood there too gets the same stations written into it (in one synced
// transaction, whatever its size; the same rows and revisions come out), any other a whole copy
// (CopyCruiseDatabase).
void UpdateCruiseDatabaseCopy(sql::Database& db, const std::filesystem::path& to,
                              const std::vector<CruiseStation>& stations, const RevisionMark& before,
                              const char* vfs = nullptr);

// The rows of the `samples` view of one cruise (its code as the program keeps it) ordered by
// processing number, cast and depth, texts UTF-8, a finalized station's final chlorophyll a and
// phaeopigment in place of those computed at sea; empty with why set when the database cannot be
// read. A database may hold other cruises too (--cruise-db).
std::vector<CruiseSample> ReadCruiseSamples(const std::filesystem::path& file, std::string_view cruise,
                                            std::string* why = nullptr);
// One station of a cruise as ReadCruiseChanges lists it; samples are read only when read is set.
struct StationRevision {
    std::string procNumber;
    long long revision = 0;  // changes with every change to the station or its samples
    bool labRun = false;
    std::vector<CruiseSample> samples;
    bool read = false;
};

struct CruiseChanges {
    std::string databaseKey;                // another key: another database file, whatever the revisions say
    std::vector<StationRevision> stations;  // every station of the cruise, in processing order
};

// The cruise's stations with their revisions, and the `samples` rows of every station whose
// revision is not the one known for its processing number; nothing with why set when the database
// cannot be read. Reads one consistent state of the database.
std::optional<CruiseChanges> ReadCruiseChanges(const std::filesystem::path& file, std::string_view cruise,
                                               const std::map<std::string, long long>& known,
                                               std::string* why = nullptr);

// Every station with its sample rows, in processing-number order, texts UTF-8.
std::vector<CruiseStation> ReadCruiseStations(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace tavo
