#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cruisedb/CruiseStation.h"
#include "model/Program.h"
#include "output/RowTexts.h"

namespace tavo {

inline constexpr const char* kCruiseDatabaseTitle = "Cruise database";

// A cell or box text as the database keeps it: its number, nothing when it is empty, not a number
// or a skipped reading (-99).
std::optional<double> StoredNumber(std::string_view text);
// An end blank or end standard box: 0 (or less) is one never read at this station, nothing.
std::optional<double> EndReading(std::string_view text);
// A date and time text of the program ("7/10/2007 7:15:30 PM", "7/10/2007,7:15:30 PM") as ISO 8601
// local time, "" when it is none.
std::string IsoLocal(std::string_view text);
std::string IsoLocal(const DateTime& when);

// The station as the save writes it, read now from the screen and the station: headerLines are its
// station file's five header lines (the blanks as the file keeps them).
CruiseStation CruiseStationOfSave(Program& program, const std::vector<std::string>& headerLines, int cast);
CruiseSampleRow CruiseSampleOfRow(int row, const RowTexts& texts, const ReadTimes& times = {});
// Each sample's bottle trip time from the cast's marker file, by the sample's bottle number (S#).
void AddBottleTrips(CruiseStation& station, const CtdFacts& ctd);
// The same for the stations of one save: the first from the station's CTD files as loaded, a
// further cast from its own processing number's.
void AddBottleTripsOfSave(Program& program, std::vector<CruiseStation>& stations);

// One write of the save: the stations into the cruise database, then its copy into the backup
// folder. A failed write asks as the save does, OK tries again, Cancel says which database misses
// the station; a database that cannot be opened (locked, damaged, not a database) is said once, and
// so is one it never writes (another program's, a newer one's, read-only), without asking again.
// Either way the save goes on: true.
bool WriteCruiseDatabase(Program& program, const std::vector<CruiseStation>& stations);

// Where the copy goes: the backup folder when it holds a file (as for the other backup files),
// else the program home.
std::string CruiseDatabaseCopyPath(Program& program);

}  // namespace tavo
