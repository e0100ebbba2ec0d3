#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quality/QualityChecks.h"

namespace tavo {

// The rows of the views `standards`, `replicates` and `session_checks`, as the quality page reads them.
struct StandardRow {
    std::string procNumber;
    std::string standard;
    std::optional<double> value;
    std::optional<double> endValue;
    std::string readTime;
    std::optional<double> reference;
    std::optional<double> deviationPct;
    std::string state;  // "ok", "warning", "action"; empty: no reference yet
    std::optional<double> endDeviationPct;
    std::optional<double> sigma;
    std::string referenceSource;
};

struct ReplicateRow {
    std::string procNumber;
    double depthM = 0;
    int n = 0;
    std::optional<double> chlaMean, chlaSd, chlaCvPct, chlaRpdPct;
    std::optional<double> phaeoMean, phaeoSd, phaeoCvPct, phaeoRpdPct;
    std::string limitApplied;
    std::string verdict;
    std::string note;
};

struct SessionRow {
    std::string procNumber;
    std::string check;  // "acid", "blank change", "above range"
    std::string detail;
};

struct ReferenceRow {
    std::string standard;
    std::optional<double> reference;
    std::optional<double> sigma;
    int stations = 0;
    std::string source;
};

struct QualityRows {
    QualitySettings settings;
    std::vector<ReferenceRow> references;
    std::vector<StandardRow> standards;  // by standard, then processing number
    std::vector<ReplicateRow> replicates;
    std::vector<SessionRow> sessions;
    int stations = 0;
    int labOrCalLeftOut = 0;
    bool aboveRangeChecked = false;
};

// One pass over the views for one cruise (its code as the program keeps it); empty with why set when
// the database cannot be read.
QualityRows ReadQualityRows(const std::filesystem::path& file, std::string_view cruise, std::string* why = nullptr);
// The same for the cruise judged last (the one a save just wrote).
QualityRows ReadQualityRows(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace tavo
