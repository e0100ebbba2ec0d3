#pragma once

#include <string>

#include "model/Program.h"

namespace tavo {

// The cast's CTD header and marker file names: the first four characters of the cruise code and
// the processing number. The header folder is empty when the data path is too short to derive it.
std::string CtdHeaderPath(const Program& program);
std::string CtdMarkerPath(const Program& program);

// What the current processing number's CTD files say of position, UTC time and cast type; nothing
// else is read or changed.
CtdFacts CtdFactsOfFiles(const Program& program);

// Line.Sta box, CastType and configuration line 24 (in memory) from the header file, if it exists;
// station.ctd anew from it (position, UTC time, cast type; empty without a header).
void ImportCtdHeader(Program& program);
// FiltrationStamp (last bottle mark plus one hour), FiltrationDate, FiltrationTime and their boxes
// from the marker file, if it exists. A mark line that does not end in a date and time is skipped.
// Without a UTC time from the header, station.ctd takes the last bottle mark converted to UTC.
void ImportCtdMarks(Program& program);

}  // namespace tavo
