#include "archive/SeabassFile.h"

#include <algorithm>
#include <optional>
#include <set>

#include "archive/ArchiveText.h"
#include "common/Text.h"

namespace tavo {
namespace {

constexpr int kPositionDecimals = 4;
constexpr int kPigmentDecimals = 3;
constexpr int kDepthDecimals = 2;

// White space and commas as "_": a data value must stay one comma-delimited field.
std::string Word(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') c = ' ';
    std::string out;
    for (const char c : AsciiText(Trim(text))) {
        const bool gap = c == ' ' || c == ',';
        if (gap && !out.empty() && out.back() == '_') continue;
        out += gap ? '_' : c;
    }
    return out;
}

std::string DataText(const std::string& text) {
    const std::string word = Word(text);
    return word.empty() ? kSeabassMissing : word;
}

std::string DataNumber(const std::optional<double>& value, int decimals) {
    return value ? Trimmed(*value, decimals) : kSeabassMissing;
}

std::string Pigment(const std::optional<double>& value) {
    return value ? Fixed(*value, kPigmentDecimals) : kSeabassMissing;
}

// The bounds of the file's data: dates, times and positions as their header lines give them.
struct Bounds {
    std::optional<UtcTime> first;
    std::optional<UtcTime> last;
    std::optional<double> north, south, east, west;

    void Add(const CruiseSample& sample) {
        if (const auto t = ParseUtc(sample.utcTrip)) {
            if (!first || t->Key() < first->Key()) first = t;
            if (!last || t->Key() > last->Key()) last = t;
        }
        if (sample.latitude) {
            north = std::max(north.value_or(*sample.latitude), *sample.latitude);
            south = std::min(south.value_or(*sample.latitude), *sample.latitude);
        }
        if (sample.longitude) {
            east = std::max(east.value_or(*sample.longitude), *sample.longitude);
            west = std::min(west.value_or(*sample.longitude), *sample.longitude);
        }
    }
};

std::string Degrees(const std::optional<double>& value) {
    return value ? Fixed(*value, kPositionDecimals) + "[DEG]" : "NA";
}

std::string DataLine(const CruiseSample& sample) {
    const auto time = ParseUtc(sample.utcTrip);
    const auto position = [&](const std::optional<double>& value) {
        return value ? Fixed(*value, kPositionDecimals) : std::string(kSeabassMissing);
    };
    const bool measured = sample.chlaUgL || sample.phaeoUgL;
    const std::string quality =
        !measured ? kSeabassMissing
                  : std::to_string(Trim(sample.qc).empty() ? kSeabassAcceptable : kSeabassQuestionable);
    const std::vector<std::string> values = {
        DataText(StationLabel(sample)),
        DataText(sample.bottle),
        time ? time->Date() : kSeabassMissing,
        time ? time->Time() : kSeabassMissing,
        position(sample.latitude),
        position(sample.longitude),
        DataNumber(sample.depthM, kDepthDecimals),
        Pigment(sample.chlaUgL),
        Pigment(sample.phaeoUgL),
        quality,
    };
    std::string line;
    for (const std::string& value : values) line += (line.empty() ? "" : ",") + value;
    return line;
}

std::vector<std::string> Comments(const std::vector<std::string>& naSettings) {
    std::vector<std::string> lines = {
        "!",
        "! Extracted chlorophyll-a (CHL) and phaeopigment (PHAEO) by fluorometry of acetone extracts",
        "! before and after acidification, in mg/m^3 (= ug/L). Date and time are the CTD cast's, in UTC.",
        "!",
        "! quality (codes of the CCHDO bottle flags):",
        "!   2 = acceptable",
        "!   3 = questionable: the acid ratio lies outside the band expected at the sample's depth",
        "!       (the logging program's QC flag); the values are given as measured.",
    };
    if (!naSettings.empty()) {
        std::string keys;
        for (const std::string& key : naSettings) keys += (keys.empty() ? "" : ", ") + key;
        lines.push_back("!");
        lines.push_back("! Still NA: " + keys + " (archive.cfg in the program home).");
    }
    lines.push_back("!");
    return lines;
}

}  // namespace

std::string SeabassHeaderValue(const std::string& text) {
    std::string joined;
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos) comma = text.size();
        const std::string word = Word(text.substr(from, comma - from));
        if (!word.empty()) joined += (joined.empty() ? "" : ",") + word;
        from = comma + 1;
    }
    return joined.empty() ? "NA" : joined;
}

SeabassFile SeabassPigmentFile(const std::vector<CruiseSample>& samples, const std::string& cruise,
                               const ArchiveSettings& settings) {
    SeabassFile file;
    const std::string cruiseValue = SeabassHeaderValue(cruise);
    file.name = ArchiveFileStem(cruise) + "_pigments.sb";
    Bounds bounds;
    std::set<std::string> stations;
    for (const CruiseSample& sample : samples) {
        bounds.Add(sample);
        stations.insert(Word(StationLabel(sample)));
    }
    std::vector<std::string>& lines = file.lines;
    lines.push_back("/begin_header");
    for (const std::string& key : ArchiveSettingKeys()) {
        if (key == "documents") {  // the archive's order: who, what cruise, which file, then the papers
            lines.push_back("/cruise=" + cruiseValue);
            lines.push_back("/station=" + (stations.size() == 1 ? *stations.begin() : std::string("NA")));
            lines.push_back("/data_file_name=" + file.name);
        }
        const std::string value = SeabassHeaderValue(settings.Value(key));
        if (value == "NA") file.naSettings.push_back(key);
        lines.push_back("/" + key + "=" + value);
    }
    lines.push_back("/data_type=pigment");
    lines.push_back("/start_date=" + (bounds.first ? bounds.first->Date() : "NA"));
    lines.push_back("/end_date=" + (bounds.last ? bounds.last->Date() : "NA"));
    lines.push_back("/start_time=" + (bounds.first ? bounds.first->Time() + "[GMT]" : "NA"));
    lines.push_back("/end_time=" + (bounds.last ? bounds.last->Time() + "[GMT]" : "NA"));
    lines.push_back("/north_latitude=" + Degrees(bounds.north));
    lines.push_back("/south_latitude=" + Degrees(bounds.south));
    lines.push_back("/east_longitude=" + Degrees(bounds.east));
    lines.push_back("/west_longitude=" + Degrees(bounds.west));
    for (const std::string& comment : Comments(file.naSettings)) lines.push_back(comment);
    lines.push_back(std::string("/missing=") + kSeabassMissing);
    lines.push_back("/delimiter=comma");
    lines.push_back(std::string("/fields=") + kSeabassFields);
    lines.push_back(std::string("/units=") + kSeabassUnits);
    lines.push_back("/end_header");
    for (const CruiseCast& cast : CastsOf(samples))
        for (const CruiseSample* sample : cast.samples) lines.push_back(DataLine(*sample));
    return file;
}

}  // namespace tavo
