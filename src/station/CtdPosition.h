#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "model/CtdFacts.h"

namespace tavo {

enum class Axis { Latitude, Longitude };

// "32 54.02 N" (degrees and decimal minutes, as the NMEA lines carry it), "32.9003", "-117.3927",
// "117 23.56 W" or "32 54.02": decimal degrees, south and west negative. Nothing when the text is
// not a position of that axis (wrong hemisphere letter, minutes of 60 or more, out of range).
std::optional<double> ParseCoordinate(std::string_view text, Axis axis);

// "2007-07-10T13:05:33Z".
std::string IsoUtc(const DateTime& utc);
// A local time of this machine's time zone as ISO 8601 UTC.
std::string LocalToIsoUtc(const DateTime& local);

// Position, UTC time and cast type from the header lines: "* NMEA Latitude = 32 54.02 N",
// "* NMEA Longitude = 117 23.56 W", "* NMEA UTC (Time) = Jul 10 2007 13:05:33", else
// "* System UTC = ..."; typed "** Latitude:" and "** Longitude:" lines when the NMEA ones are missing.
void ReadCtdHeaderFacts(const std::vector<std::string>& lines, CtdFacts& facts);
// Each bottle's trip time from its mark line, and, without a UTC time from the header, the last
// bottle mark as the cast's; the marks are the CTD machine's local time, converted.
void ReadCtdMarkFacts(const std::vector<std::string>& lines, CtdFacts& facts);

}  // namespace tavo
