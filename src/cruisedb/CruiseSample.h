#pragma once

#include <optional>
#include <string>

namespace tavo {

// One row of the cruise database's `samples` view, as the archive files and the cruise section
// read it. Optional and empty values are the view's NULLs: unknown, never guessed.
struct CruiseSample {
    std::string cruise;
    std::string procNumber;  // "007"
    int cast = 1;            // 1, or 2 for a second cast in the same table
    std::string line;
    std::string station;
    std::string castType;
    std::optional<double> latitude;   // decimal degrees, north positive
    std::optional<double> longitude;  // decimal degrees, east positive
    std::string utcTrip;              // ISO 8601 UTC, "2007-07-10T13:05:33Z"
    std::string tripTime;             // this bottle's own trip, ISO 8601 UTC; empty when unknown
    bool labRun = false;
    std::string filtrationTime;  // ISO 8601
    std::optional<double> depthM;
    std::string bottle;
    std::string vial;
    std::optional<double> filteredMl;
    std::optional<double> extractMl;
    std::optional<double> rb;
    std::optional<double> ra;
    std::optional<double> chlaUgL;
    std::optional<double> phaeoUgL;
    std::optional<double> acidRatio;
    std::string qc;  // the program's QC flag text, empty when the sample is not flagged
    std::string filtCom;
    std::string readCom;
};

}  // namespace tavo
