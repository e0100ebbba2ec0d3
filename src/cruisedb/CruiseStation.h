#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavo {

// One sample row of a station as the save leaves it. Empty texts and missing numbers are NULLs.
// Texts are the program's (Windows-1252) when written, UTF-8 when read back.
struct CruiseSampleRow {
    int row = 0;  // the station table's row
    std::string vial;
    std::string bottle;
    std::optional<double> depthM;
    std::optional<double> filteredMl;
    std::optional<double> extractMl;
    std::optional<double> rb;
    std::optional<double> ra;
    std::string rbTime;  // when Rb and Ra were stored, ISO 8601 local time
    std::string raTime;
    std::string tripTime;  // the bottle's own trip from the marker file, ISO 8601 UTC
    std::optional<double> chlaUgL;
    std::optional<double> phaeoUgL;
    std::optional<double> acidRatio;
    std::string qc;
    std::string filtCom;
    std::string readCom;

    friend bool operator==(const CruiseSampleRow&, const CruiseSampleRow&) = default;
};

// One station (one processing number) of the cruise database with its samples.
struct CruiseStation {
    std::string cruise;
    std::string procNumber;
    int cast = 1;  // 2 for the second cast of a table, saved under the next processing number
    std::string lineStation;
    std::string line;
    std::string station;
    std::string castType;  // this station's CTD header only
    std::string operatorInitials;
    std::string fluorometer;
    std::string runDate;         // the last logged reading, ISO 8601 local time
    std::string readTime;        // when the save read the results, ISO 8601 local time
    std::string filtrationTime;  // ISO 8601 local time
    std::optional<double> beginBlank;
    std::optional<double> endBlank;
    std::optional<double> averageBlank;
    std::string lowCoproId;
    std::optional<double> lowCoproBegin;
    std::optional<double> lowCoproEnd;
    std::string highCoproId;
    std::optional<double> highCoproBegin;
    std::optional<double> highCoproEnd;
    std::optional<double> lowStandardBegin;  // the solid standards, when read
    std::optional<double> lowStandardEnd;
    std::optional<double> highStandardBegin;
    std::optional<double> highStandardEnd;
    std::optional<double> calibrationF;
    std::optional<double> calibrationTau;
    std::optional<double> latitude;   // decimal degrees, north positive
    std::optional<double> longitude;  // decimal degrees, east positive
    std::string utcTrip;              // ISO 8601 UTC
    std::string utcTripSource;        // kUtcFromNmea, kUtcFromSystem or kUtcFromBottleMark (model/CtdFacts.h)
    std::string programVersion;
    bool labRun = false;  // a lab or calibration run; the database sets it from the name and number
    std::vector<CruiseSampleRow> samples;

    friend bool operator==(const CruiseStation&, const CruiseStation&) = default;
};

}  // namespace tavo
