#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/ArchiveText.h"
#include "cruisedb/CruiseSample.h"

namespace tavo {

class CastParts;

// The great-circle distance in km between two positions in decimal degrees (a sphere of the Earth's
// mean radius).
double GreatCircleKm(double lat1, double lon1, double lat2, double lon2);

// The distance along the track of every cast from the first, in km, the legs great circles between
// consecutive casts; none unless every cast has a position and the track has a length.
std::optional<std::vector<double>> AlongTrackKm(const std::vector<CruiseCast>& casts);

// How the colour field of the section is gridded from the bottles, as the page says it.
extern const char* const kSectionMethod;

// The cruise section as one self-contained HTML page ("0707SLsection.htm"), no script and nothing
// from outside: two panels, the whole water column and the upper layer, each a colour field of
// chlorophyll-a on a logarithmic scale gridded from the bottles (kSectionMethod) with the bottles
// drawn on top as dots and the samples with a QC flag ringed; the casts at their distance along the
// track, labelled by processing number (and cast) as far as the labels fit, the plot growing with
// the number of casts; under them the chlorophyll-a and phaeopigment profile of every cast. Casts
// without a position are left out of the panels and counted, as are the lab and calibration runs
// (labRuns, given by the caller; samples of lab runs among samples are left out and counted too).
// Without two casts with a position, the casts stand in processing order.
std::vector<std::string> CruiseSectionHtml(const std::vector<CruiseSample>& samples,
                                           const std::string& cruise, int labRuns = 0);
// The same from the cruise's casts, the parts of each cast kept in parts while it stays as it is.
std::vector<std::string> CruiseSectionHtml(const std::vector<CruiseCast>& casts, const std::string& cruise,
                                           int labRuns, CastParts& parts);

std::string CruiseSectionFileName(const std::string& cruise);

}  // namespace tavo
