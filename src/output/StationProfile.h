#pragma once

#include <optional>
#include <string>
#include <vector>

#include "output/RowTexts.h"

namespace tavo {

// One sample of the station profile, as its report row shows it.
struct ProfileSample {
    std::string tube;       // V#
    std::string depthText;  // Dpt
    std::string chlaText;   // Chla
    std::string phaeoText;  // Phaeo
    std::string qc;         // QC flag, "" when none
    double depth = 0;
    std::optional<double> chla;  // none: no result (empty, not a number, or the -99 of a failed one)
    std::optional<double> phaeo;
};

// The row as a point of the profile; none when it has no depth or neither pigment has a result.
std::optional<ProfileSample> ProfileSampleOf(const RowTexts& row);

// The SVG picture of chlorophyll-a and phaeopigment against depth (depth downwards, one marker per
// pigment and sample joined by a line in depth order, samples with a QC flag drawn hollow in red),
// a legend with the units and a line on what the QC flags mean; one element a line. No samples, no
// picture: the result is empty.
std::vector<std::string> StationProfileSvg(const std::vector<ProfileSample>& samples);

}  // namespace tavo
