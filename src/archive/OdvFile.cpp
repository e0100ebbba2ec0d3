#include "archive/OdvFile.h"

#include <map>
#include <optional>
#include <set>

#include "archive/ArchiveCache.h"
#include "archive/ArchiveText.h"
#include "common/Text.h"

namespace tavo {
namespace {

constexpr int kPositionDecimals = 4;
constexpr int kPigmentDecimals = 3;
constexpr int kDepthDecimals = 2;

constexpr const char* kChlaColumn = "Chlorophyll a [mg/m^3]";
constexpr const char* kPhaeoColumn = "Phaeopigment [mg/m^3]";
constexpr const char* kDepthColumn = "Depth [m]";
constexpr const char* kFlagColumn = "QV:SEADATANET";

// A field holds no tab, line break or other control character, whatever the station's name holds.
std::string Field(const std::string& text) {
    return Trim(BlankControlCharacters(text));
}

std::string Number(const std::optional<double>& value, int decimals) {
    return value ? Fixed(*value, decimals) : std::string();
}

std::string Flag(const std::optional<double>& value, bool flagged,
                 const std::optional<double>& limit = std::nullopt) {
    if (value && limit && *value < *limit) return std::to_string(kOdvBelowDetection);
    return std::to_string(!value ? kOdvMissing : flagged ? kOdvProbablyBad : kOdvGood);
}

std::string LimitLine(const char* variable, const std::optional<double>& limit) {
    return std::string("//Detection limit of ") + variable + ": " +
           (limit ? Trimmed(*limit, 4) + " mg/m^3, values below it flagged 6" : "none established");
}

std::string Joined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

}  // namespace

std::string OdvFileName(const std::string& cruise) {
    return ArchiveFileStem(cruise) + "_odv.txt";
}

std::vector<std::string> OdvSpreadsheetLines(const std::vector<CruiseSample>& samples,
                                             const std::string& cruise, const DetectionLimits& limits) {
    CastParts parts;
    return SplitLines(OdvSpreadsheetLines(CastsOf(samples), cruise, limits, parts));
}

std::vector<std::string> OdvSpreadsheetLines(const std::vector<CruiseCast>& casts, const std::string& cruise,
                                             const DetectionLimits& limits, CastParts& parts) {
    // Casts that share a station's name (a second cast there) are told apart by their number.
    std::map<std::string, std::set<std::string>> castsOfLabel;
    for (const CruiseCast& cast : casts)
        castsOfLabel[cast.label].insert(cast.procNumber);  // one station each
    const auto station = [&](const CruiseSample& s) {
        const std::string label = StationLabel(s);
        return Field(castsOfLabel[label].size() > 1 ? label + " cast " + Trim(s.procNumber) : label);
    };
    std::vector<std::string> lines = {
        "//<Encoding>UTF-8</Encoding>",
        "//<Version>ODV Spreadsheet V4.0</Version>",
        "//<DataField>Ocean</DataField>",
        "//<DataType>Profiles</DataType>",
        "//Extracted chlorophyll-a and phaeopigment by fluorometry after acetone extraction; the",
        "//QV:SEADATANET flag 3 marks the logging program's QC flag (acid ratio outside its depth's band),",
        "//9 a value missing (a skipped reading, or none to compute). Lab and calibration runs are not in "
        "this file.",
        LimitLine("Chlorophyll a", limits.chla),
        LimitLine("Phaeopigment", limits.phaeo),
        "//SDN_parameter_mapping",
        "//<subject>SDN:LOCAL:Depth</subject><object>SDN:P01::ADEPZZ01</object><units>SDN:P06::ULAA</units>",
        "//<subject>SDN:LOCAL:Chlorophyll a</subject><object>SDN:P01::CPHLFLP1</object>"
        "<units>SDN:P06::UMMC</units>",
        "//",
        Joined({"Cruise", "Station", "Type", "yyyy-mm-ddThh:mm:ss.sss", "Longitude [degrees_east]",
                "Latitude [degrees_north]", "Bot. Depth [m]", kDepthColumn, kFlagColumn, kChlaColumn,
                kFlagColumn, kPhaeoColumn, kFlagColumn}),
    };
    const std::string limitsKey = (limits.chla ? Trimmed(*limits.chla, 6) : "-") + " " +
                                  (limits.phaeo ? Trimmed(*limits.phaeo, 6) : "-") + " " + cruise;
    std::vector<const std::string*> made;
    for (const CruiseCast& cast : casts) {
        // A cast's lines change when another cast comes to share its station's name.
        const std::string key = limitsKey + (castsOfLabel[cast.label].size() > 1 ? " shared" : "");
        made.push_back(&parts.Of<std::string>("odv", cast, key, [&] {
            std::vector<std::string> castLines;
            for (const CruiseSample* sample : cast.samples) {
                const auto time = ParseUtc(sample->utcTrip);
                const bool flagged = !Trim(sample->qc).empty();
                castLines.push_back(Joined({
                    Field(cruise),
                    station(*sample),
                    "B",
                    time ? time->Iso() : std::string(),
                    Number(sample->longitude, kPositionDecimals),
                    Number(sample->latitude, kPositionDecimals),
                    "",  // the bottom depth is not known here
                    sample->depthM ? Trimmed(*sample->depthM, kDepthDecimals) : std::string(),
                    Flag(sample->depthM, false),
                    Number(sample->chlaUgL, kPigmentDecimals),
                    Flag(sample->chlaUgL, flagged, limits.chla),
                    Number(sample->phaeoUgL, kPigmentDecimals),
                    Flag(sample->phaeoUgL, flagged, limits.phaeo),
                }));
            }
            return JoinedLines(castLines);
        }));
    }
    lines.reserve(lines.size() + made.size());
    for (const std::string* part : made)
        if (!part->empty()) lines.push_back(*part);
    return lines;
}

}  // namespace tavo
