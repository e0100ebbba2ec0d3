#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cruisedb/CruiseSample.h"

namespace tavo::testing {

// A sample of a cast as the cruise database's view gives it.
inline CruiseSample Sample(std::string proc, std::string line, std::string station, std::optional<double> lat,
                           std::optional<double> lon, std::string utc, std::optional<double> depth,
                           std::optional<double> chla, std::optional<double> phaeo, std::string qc = "") {
    CruiseSample s;
    s.cruise = "0707SL";
    s.procNumber = std::move(proc);
    s.line = std::move(line);
    s.station = std::move(station);
    s.latitude = lat;
    s.longitude = lon;
    s.utcTrip = std::move(utc);
    s.depthM = depth;
    s.chlaUgL = chla;
    s.phaeoUgL = phaeo;
    if (chla && phaeo) s.acidRatio = 1.7;
    s.qc = std::move(qc);
    s.bottle = depth ? std::to_string(static_cast<int>(*depth) % 24 + 1) : "";
    return s;
}

// Two stations off southern California, a day apart: the second has a QC-flagged sample, one
// without a chlorophyll result and one without a depth.
inline std::vector<CruiseSample> TwoStations() {
    return {
        Sample("007", "93.3", "30.0", 32.9003, -117.3927, "2007-07-10T13:05:33Z", 100, 0.262, 0.180),
        Sample("007", "93.3", "30.0", 32.9003, -117.3927, "2007-07-10T13:05:33Z", 50, 1.452, 0.410),
        Sample("007", "93.3", "30.0", 32.9003, -117.3927, "2007-07-10T13:05:33Z", 2, 0.548, 0.120),
        Sample("008", "93.3", "35.0", 32.8120, -117.5380, "2007-07-11T02:40:10Z", 75, 0.884, 0.300, "*"),
        Sample("008", "93.3", "35.0", 32.8120, -117.5380, "2007-07-11T02:40:10Z", 30, std::nullopt,
               std::nullopt),
        Sample("008", "93.3", "35.0", 32.8120, -117.5380, "2007-07-11T02:40:10Z", std::nullopt, 0.700, 0.200),
        Sample("008", "93.3", "35.0", 32.8120, -117.5380, "2007-07-11T02:40:10Z", 10, 0.617, 0.090),
    };
}

}  // namespace tavo::testing
