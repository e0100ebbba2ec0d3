#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

// The cast's CTD header and marker file names: the first four characters of the cruise code and
// the processing number. The header folder is empty when the data path is too short to derive it.
std::string CtdHeaderPath(const Program& program);
std::string CtdMarkerPath(const Program& program);

// What the current processing number's CTD files say of position, UTC time and cast type; nothing
// else is read or changed.
CtdFacts CtdFactsOfFiles(const Program& program);
// The same for another processing number ("008").
CtdFacts CtdFactsOfFiles(const Program& program, std::string_view procNumber);

// Line.Sta box, CastType and configuration line 24 (in memory) from the header file, if it exists;
// station.ctd anew from it (position, UTC time, cast type; empty without a header).
void ImportCtdHeader(Program& program);
// FiltrationStamp (last bottle mark plus one hour), FiltrationDate, FiltrationTime and their boxes
// from the marker file, if it exists. A mark line that does not end in a date and time is skipped.
// Without a UTC time from the header, station.ctd takes the last bottle mark converted to UTC.
void ImportCtdMarks(Program& program);

// The filtration date and time as the Flt Date and FltrTime boxes show them now.
std::string FiltrationShown(Program& program);
// Whether the boxes' filtration time is this station's: taken from its marker file, or typed
// since the load. A station without marks shows the station before's.
bool FiltrationIsOwn(Program& program);

}  // namespace tavo
