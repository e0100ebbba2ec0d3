#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kSaveFailureText =
    "Unable to save read to file, fix filepath or network connection then hit OK, Cancel will continue "
    "without printing.";
inline constexpr std::string_view kSaveFailureTitle =
    "Fix file or network problem then click OK; cancel to continue without saving";
inline constexpr std::string_view kSaveIncompleteTitle = "Station Not Saved Everywhere";

struct SaveResult {
    bool stationFileWritten = false;  // the measured rows are on disk in the station file
    bool complete = false;            // every file of the save was written
};

// Writes everything a measured station leaves behind, from table rows 1..CurrentRow: keeps the
// previous station file, writes the station file anew (a second cast in the table starts the next
// processing number and its own file), appends the report to the report text file, replaces the
// HTML report, prints when "Printer Online" is ticked, writes the database exports when "Access File"
// is ticked (else the backup station line), and adds tavo.cfg to the configuration history. The
// print job ends here only when "&Next Station" is the chosen What's Next option.
//
// Every file is written whole or not at all, the station file by replacing it, so the station
// always has a whole station file on disk. A failed write asks: OK tries that write again and goes
// on from there; Cancel goes on without that write (and without the station file, when the file
// before it could not be kept), and the analyst is told at the end what the save did not write.
SaveResult SaveStation(Program& program);

}  // namespace tavo
