#pragma once

#include <map>
#include <optional>
#include <string>

namespace tavo {

inline constexpr const char* kUtcFromNmea = "NMEA UTC";
inline constexpr const char* kUtcFromSystem = "System UTC";
inline constexpr const char* kUtcFromBottleMark = "last bottle mark, converted from local time";

// What this station's CTD header and marker file say about where and when the cast was. Nothing is
// carried over from another station: a value the files do not give stays empty.
struct CtdFacts {
    std::optional<double> Latitude;   // decimal degrees, north positive
    std::optional<double> Longitude;  // decimal degrees, east positive
    std::string UtcTrip;              // ISO 8601 UTC, "2007-07-10T13:05:33Z"
    std::string UtcTripSource;        // kUtcFromNmea, kUtcFromSystem or kUtcFromBottleMark
    std::string CastType;             // the header's station type
    // Each bottle's trip by its number, from the marker file's mark lines (the CTD machine's local
    // time, converted), ISO 8601 UTC.
    std::map<long, std::string> BottleTrips;
    bool HasMark = false;  // a mark line with a time: the filtration time was taken from it

    friend bool operator==(const CtdFacts&, const CtdFacts&) = default;
};

}  // namespace tavo
