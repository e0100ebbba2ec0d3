#pragma once

#include <string>
#include <vector>

#include "cruisedb/Sqlite.h"
#include "quality/CruiseQuality.h"
#include "quality/QualityChecks.h"

namespace tavo {

// The quality checks' own tables (the solid standards' readings, the settings, the stored checks)
// and the views `standards`, `replicates` and `session_checks` over them. Self-contained: it needs
// only the stations table, and runs at every open (the views are made anew, the tables when missing).
void ApplyQualitySchema(sql::Database& db);

// The settings as the quality_settings table holds them; a missing or unreadable row keeps its default.
QualitySettings ReadQualitySettings(sql::Database& db);

// Judges one cruise (its code as the database keeps it) again from its stations, samples and
// calibrations in the database and replaces its stored checks, inside the caller's transaction.
// The cruises one database holds are judged apart: each by its own references.
void RefreshQualityChecks(sql::Database& db, const std::string& cruise);
// What the judgement reads of the stations of one processing number, as the database holds them now.
std::vector<QualityStation> QualityStationsOf(sql::Database& db, const std::string& cruise,
                                              const std::string& procNumber);
// After a write of stations (before: as they were, after: as they are now): when the reference
// periods, the settings and the calibration are as the last judgement left them, only the written
// stations are judged again; otherwise the whole cruise, as RefreshQualityChecks does.
void JudgeWrittenStations(sql::Database& db, const std::string& cruise, const std::vector<QualityStation>& before,
                          const std::vector<QualityStation>& after);
// Every cruise of the database.
void RefreshQualityChecks(sql::Database& db);

}  // namespace tavo
