#pragma once

#include <string>
#include <vector>

#include "cruisedb/QualityRows.h"

namespace tavo {

// "0707SLqc.htm" in the data folder.
std::string QualityPageFileName(const std::string& cruise);

// A station's findings as the summary names them: "014 copro 3-1 +12 % (action)", "019 acid check",
// "021 replicates at 10 m disagree". Only what needs a look: action limits, session checks and
// replicates that disagree (warnings are on the charts and in the views).
struct StationFinding {
    std::string procNumber;
    std::vector<std::string> items;  // "copro 3-1 +12 % (action)", "acid check"
};
std::vector<StationFinding> FindingsOf(const QualityRows& rows);

// "2 stations need a look: 014 copro 3-1 +12 % (action), 019 acid check"; "No station needs a look."
std::string QualitySummary(const std::vector<StationFinding>& findings);

// The findings of one station, for the bench: "" when it has none.
std::string StationQualityNotice(const QualityRows& rows, const std::string& procNumber);

// The quality page: summary, control charts (SVG), replicates, session checks, settings. Well-formed
// XML, one self-contained file that needs no script, readable at 1000 pixels and printable.
std::vector<std::string> QualityPageHtml(const QualityRows& rows, const std::string& cruise);

}  // namespace tavo
