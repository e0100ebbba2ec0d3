#pragma once

#include <filesystem>
#include <string>

namespace tavo {

// The CTD header lines that place the demo's station: its position and UTC time as the CTD's
// NMEA feed writes them.
inline constexpr const char* kDemoNmeaLatitude = "* NMEA Latitude = 32 54.70 N";
inline constexpr const char* kDemoNmeaLongitude = "* NMEA Longitude = 117 23.60 W";
inline constexpr const char* kDemoNmeaUtc = "* NMEA UTC (Time) = Jul 10 2007 20:02:17";

// Puts the station run before the demo's (006, 093.3 028.0, the one tavo.cfg records as the last
// run) into the cruise database of home, so that the cruise section of the demo has two stations
// along the track. False with error set when the database cannot be written.
bool WriteDemoCruiseDatabase(const std::filesystem::path& home, const std::string& cruise,
                             std::string& error);

}  // namespace tavo
