#pragma once

#include <filesystem>
#include <memory>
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

// The rows of the `samples` view of one cruise (its code as the program keeps it) ordered by
// processing number, cast and depth, texts UTF-8; empty with why set when the database cannot be
// read. A database may hold other cruises too (--cruise-db).
std::vector<CruiseSample> ReadCruiseSamples(const std::filesystem::path& file, std::string_view cruise,
                                            std::string* why = nullptr);
// Every station with its sample rows, in processing-number order, texts UTF-8.
std::vector<CruiseStation> ReadCruiseStations(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace tavo
