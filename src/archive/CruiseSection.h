#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveText.h"
#include "cruisedb/CruiseSample.h"

namespace tavo {

// The great-circle distance in km between two positions in decimal degrees (a sphere of the Earth's
// mean radius).
double GreatCircleKm(double lat1, double lon1, double lat2, double lon2);

// The distance along the track of every cast from the first, in km, the legs great circles between
// consecutive casts; none unless every cast has a position and the track has a length.
std::optional<std::vector<double>> AlongTrackKm(const std::vector<CruiseCast>& casts);

// The cruise section as one self-contained HTML page ("0707SLsection.htm"): an inline SVG with
// every sample a dot at its distance along the track (or its station's place in the processing
// order) and depth, coloured by chlorophyll-a on a logarithmic scale with its colour bar, samples
// with a QC flag outlined, the stations named along the top; under it the chlorophyll-a and
// phaeopigment profiles of every station on shared axes. No script, nothing from outside.
std::vector<std::string> CruiseSectionHtml(const std::vector<CruiseSample>& samples,
                                           const std::string& cruise);

std::string CruiseSectionFileName(const std::string& cruise);

}  // namespace tavo
