#pragma once

#include <algorithm>
#include <cmath>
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

// A cruise of count casts along a line, 24 bottles each from 2 to 500 m with a chlorophyll maximum
// that deepens along the track; every seventh cast has a QC-flagged sample near its maximum.
inline std::vector<CruiseSample> ManyCasts(int count, int bottles = 24) {
    std::vector<CruiseSample> samples;
    for (int c = 0; c < count; ++c) {
        std::string proc = std::to_string(1 + c);
        proc.insert(proc.begin(), 3 - std::min<std::size_t>(3, proc.size()), '0');
        const double lat = 34.0 - 0.05 * c;
        const double lon = -121.0 + 0.04 * c;
        const double maximumAt = 30 + 60.0 * c / std::max(1, count - 1);
        for (int b = 0; b < bottles; ++b) {
            const double depth = b == 0 ? 2 : 500.0 * b / (bottles - 1);
            const double z = (depth - maximumAt) / 25;
            const double chla = 0.02 + 2.5 * std::exp(-z * z) + (depth < maximumAt ? 0.3 : 0);
            samples.push_back(Sample(proc, "90.0", std::to_string(30 + c) + ".0", lat, lon,
                                     "2007-07-10T13:05:33Z", depth, chla, chla / 3,
                                     (c % 7 == 3 && b == 3) ? "*" : ""));
        }
    }
    return samples;
}

}  // namespace tavo::testing
