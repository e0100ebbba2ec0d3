#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveSettings.h"
#include "archive/ArchiveText.h"
#include "cruisedb/CruiseSample.h"

namespace tavo {

// The SeaBASS pigment file of a cruise: one data line per sample, comma-delimited, missing values
// -9999, missing header values NA, no white space in any value.
struct SeabassFile {
    std::string name;                     // "0707SL_pigments.sb"
    std::vector<std::string> lines;       // "/begin_header" to the last data line
    std::vector<std::string> naSettings;  // the keys of archive.cfg still written NA
};

// Fields and units of the data lines, one entry each, in order.
inline constexpr const char* kSeabassFields = "station,cast,bottle,date,time,lat,lon,depth,CHL,PHAEO,quality";
inline constexpr const char* kSeabassUnits =
    "none,none,none,yyyymmdd,hh:mm:ss,degrees,degrees,m,mg/m^3,mg/m^3,none";
inline constexpr const char* kSeabassMissing = "-9999";
inline constexpr const char* kSeabassBelowDetection = "-8888";

// The quality codes of the data lines: the program's QC flag makes a sample questionable.
inline constexpr int kSeabassAcceptable = 2;
inline constexpr int kSeabassQuestionable = 3;
inline constexpr int kSeabassNotReported = 5;  // a sample without a result (a skipped reading)

// cruise is UTF-8.
SeabassFile SeabassPigmentFile(const std::vector<CruiseSample>& samples, const std::string& cruise,
                               const ArchiveSettings& settings, const DetectionLimits& limits = {});

class CastParts;
// The same from the cruise's casts, each cast's lines kept in parts while it stays as it is; the
// data lines of a cast are one element of lines (JoinedLines).
SeabassFile SeabassPigmentFile(const std::vector<CruiseCast>& casts, const std::string& cruise,
                               const ArchiveSettings& settings, const DetectionLimits& limits,
                               CastParts& parts);

// A header value: plain ASCII, white space runs as "_", several comma-separated values joined by
// commas without blanks; NA when nothing is left.
std::string SeabassHeaderValue(const std::string& text);

}  // namespace tavo
