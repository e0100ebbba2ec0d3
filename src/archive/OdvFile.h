#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveText.h"
#include "cruisedb/CruiseSample.h"

namespace tavo {

// The quality flags of the ODV file, on SeaDataNet's scale.
inline constexpr int kOdvGood = 1;
inline constexpr int kOdvProbablyBad = 3;  // the program's QC flag
inline constexpr int kOdvBelowDetection = 6;
inline constexpr int kOdvMissing = 9;

// The ODV generic spreadsheet of a cruise ("0707SL_odv.txt"): tab-separated, "//" comment lines with
// the spreadsheet version and the SeaDataNet parameter mapping, one row per sample, every variable
// followed by its QV:SEADATANET flag, empty fields for missing values.
// Texts and cruise are UTF-8.
std::vector<std::string> OdvSpreadsheetLines(const std::vector<CruiseSample>& samples,
                                             const std::string& cruise, const DetectionLimits& limits = {});

class CastParts;
// The same from the cruise's casts, each cast's lines kept in parts while it stays as it is; the
// lines of a cast are one element (JoinedLines).
std::vector<std::string> OdvSpreadsheetLines(const std::vector<CruiseCast>& casts, const std::string& cruise,
                                             const DetectionLimits& limits, CastParts& parts);

std::string OdvFileName(const std::string& cruise);

}  // namespace tavo
