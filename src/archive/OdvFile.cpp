#include "archive/OdvFile.h"

#include <optional>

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

// A field holds no tab and no line break, whatever the station's name holds.
std::string Field(const std::string& text) {
    std::string out = Trim(text);
    for (char& c : out)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return out;
}

std::string Number(const std::optional<double>& value, int decimals) {
    return value ? Fixed(*value, decimals) : std::string();
}

std::string Flag(const std::optional<double>& value, bool flagged) {
    return std::to_string(!value ? kOdvMissing : flagged ? kOdvProbablyBad : kOdvGood);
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
                                             const std::string& cruise) {
    std::vector<std::string> lines = {
        "//<Encoding>UTF-8</Encoding>",
        "//<Version>ODV Spreadsheet V4.0</Version>",
        "//<DataField>Ocean</DataField>",
        "//<DataType>Profiles</DataType>",
        "//Extracted chlorophyll-a and phaeopigment by fluorometry after acetone extraction; the",
        "//QV:SEADATANET flag 3 marks the logging program's QC flag (acid ratio outside its depth's band).",
        "//SDN_parameter_mapping",
        "//<subject>SDN:LOCAL:Depth</subject><object>SDN:P01::ADEPZZ01</object><units>SDN:P06::ULAA</units>",
        "//<subject>SDN:LOCAL:Chlorophyll a</subject><object>SDN:P01::CPHLFLP1</object>"
        "<units>SDN:P06::UMMC</units>",
        "//",
        Joined({"Cruise", "Station", "Type", "yyyy-mm-ddThh:mm:ss.sss", "Longitude [degrees_east]",
                "Latitude [degrees_north]", "Bot. Depth [m]", kDepthColumn, kFlagColumn, kChlaColumn,
                kFlagColumn, kPhaeoColumn, kFlagColumn}),
    };
    for (const CruiseCast& cast : CastsOf(samples)) {
        for (const CruiseSample* sample : cast.samples) {
            const auto time = ParseUtc(sample->utcTrip);
            const bool flagged = !Trim(sample->qc).empty();
            lines.push_back(Joined({
                Field(cruise),
                Field(StationLabel(*sample)),
                "B",
                time ? time->Iso() : std::string(),
                Number(sample->longitude, kPositionDecimals),
                Number(sample->latitude, kPositionDecimals),
                "",  // the bottom depth is not known here
                sample->depthM ? Trimmed(*sample->depthM, kDepthDecimals) : std::string(),
                Flag(sample->depthM, false),
                Number(sample->chlaUgL, kPigmentDecimals),
                Flag(sample->chlaUgL, flagged),
                Number(sample->phaeoUgL, kPigmentDecimals),
                Flag(sample->phaeoUgL, flagged),
            }));
        }
    }
    return lines;
}

}  // namespace tavo
