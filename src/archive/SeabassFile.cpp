#include "archive/SeabassFile.h"

#include <algorithm>
#include <optional>
#include <set>

#include "archive/ArchiveCache.h"
#include "archive/ArchiveText.h"
#include "common/NumberOf.h"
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

std::string Pigment(const std::optional<double>& value, const std::optional<double>& limit) {
    if (!value) return kSeabassMissing;
    if (limit && *value < *limit) return kSeabassBelowDetection;
    return Fixed(*value, kPigmentDecimals);
}

// The bounds of the file's data: dates, times and positions as their header lines give them.
struct Bounds {
    std::optional<UtcTime> first;
    std::optional<UtcTime> last;
    std::optional<double> north, south, east, west;

    void Add(const CruiseSample& sample) {
        if (const auto t = SampleTime(sample)) {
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
    void Add(const Bounds& other) {
        if (other.first && (!first || other.first->Key() < first->Key())) first = other.first;
        if (other.last && (!last || other.last->Key() > last->Key())) last = other.last;
        const auto more = [](std::optional<double>& into, const std::optional<double>& value, bool larger) {
            if (value && (!into || (larger ? *value > *into : *value < *into))) into = value;
        };
        more(north, other.north, true);
        more(south, other.south, false);
        more(east, other.east, true);
        more(west, other.west, false);
    }
};

// What the file takes from one cast: its data lines, the bounds of its data and its station.
struct SeabassCast {
    std::string lines;  // JoinedLines
    Bounds bounds;
    std::set<std::string> stations;
};

std::string Degrees(const std::optional<double>& value) {
    return value ? Fixed(*value, kPositionDecimals) + "[DEG]" : "NA";
}

std::string DataLine(const CruiseSample& sample, const DetectionLimits& limits) {
    const auto time = SampleTime(sample);
    const auto position = [&](const std::optional<double>& value) {
        return value ? Fixed(*value, kPositionDecimals) : std::string(kSeabassMissing);
    };
    const bool measured = sample.chlaUgL || sample.phaeoUgL;
    const int quality = !measured                 ? kSeabassNotReported
                        : Trim(sample.qc).empty() ? kSeabassAcceptable
                                                  : kSeabassQuestionable;
    const auto bottle = BottleNumber(sample);
    const long cast = WholeNumberOf(sample.procNumber);
    const std::vector<std::string> values = {
        DataText(StationLabel(sample)),
        cast > 0 ? std::to_string(cast) : std::string(kSeabassMissing),
        bottle ? std::to_string(*bottle) : std::string(kSeabassMissing),
        time ? time->Date() : kSeabassMissing,
        time ? time->Time() : kSeabassMissing,
        position(sample.latitude),
        position(sample.longitude),
        DataNumber(sample.depthM, kDepthDecimals),
        Pigment(sample.chlaUgL, limits.chla),
        Pigment(sample.phaeoUgL, limits.phaeo),
        std::to_string(quality),
    };
    std::string line;
    for (const std::string& value : values) line += (line.empty() ? "" : ",") + value;
    return line;
}

std::string LimitText(const char* field, const std::optional<double>& limit) {
    return std::string("! lower limit of detection of ") + field + ": " +
           (limit ? Trimmed(*limit, 4) + " mg/m^3, values below it are -8888" : "none established");
}

std::vector<std::string> Comments(const std::vector<std::string>& naSettings, const DetectionLimits& limits) {
    std::vector<std::string> lines = {
        "!",
        "! Extracted chlorophyll-a (CHL) and phaeopigment (PHAEO) by fluorometry of acetone extracts",
        "! before and after acidification, in mg/m^3 (= ug/L). Date and time are the bottle's trip from",
        "! the CTD's bottle marks where they give it, else the CTD cast's, in UTC.",
        "! cast = the processing number of the CTD cast (its CTD files carry it), which tells apart",
        "! two casts at one station; bottle = the rosette bottle (S#) the sample was drawn from.",
        "!",
        LimitText("CHL", limits.chla),
        LimitText("PHAEO", limits.phaeo),
        "!",
        "! quality (codes of the CCHDO bottle flags):",
        "!   2 = acceptable",
        "!   3 = questionable: the acid ratio lies outside the band expected at the sample's depth",
        "!       (the logging program's QC flag); the values are given as measured.",
        "!   5 = not reported: the sample gave no result (a reading skipped, or none to compute",
        "!       from), CHL and PHAEO are -9999.",
        "!",
        "! Lab and calibration runs of the fluorometer are not in this file.",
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

// A date as SeaBASS writes it: yyyymmdd from "20070612", "2007-06-12" or "2007/06/12"; NA else.
std::string SeabassDate(const std::string& text) {
    std::string digits;
    for (const char c : Trim(text))
        if (c != '-' && c != '/') digits += c;
    if (digits.size() != 8 || digits.find_first_not_of("0123456789") != std::string::npos) return "NA";
    const int month = std::stoi(digits.substr(4, 2));
    const int day = std::stoi(digits.substr(6, 2));
    if (month < 1 || month > 12 || day < 1 || day > 31) return "NA";
    return digits;
}

// The header value of a key of archive.cfg, checked where the format asks for a form.
std::string SettingValue(const ArchiveSettings& settings, const std::string& key) {
    const std::string& given = settings.Value(key);
    if (key == "calibration_date") return SeabassDate(given);
    if (key == "data_status") {
        // Results at sea are preliminary until someone says otherwise.
        return Upper(Trim(given)) == "FINAL" ? "final" : "preliminary";
    }
    return SeabassHeaderValue(given);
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
                               const ArchiveSettings& settings, const DetectionLimits& limits) {
    CastParts parts;
    SeabassFile file = SeabassPigmentFile(CastsOf(samples), cruise, settings, limits, parts);
    file.lines = SplitLines(std::move(file.lines));
    return file;
}

SeabassFile SeabassPigmentFile(const std::vector<CruiseCast>& casts, const std::string& cruise,
                               const ArchiveSettings& settings, const DetectionLimits& limits,
                               CastParts& parts) {
    SeabassFile file;
    const std::string cruiseValue = SeabassHeaderValue(cruise);
    file.name = ArchiveFileStem(cruise) + "_pigments.sb";
    const std::string limitsKey = (limits.chla ? Trimmed(*limits.chla, 6) : "-") + " " +
                                  (limits.phaeo ? Trimmed(*limits.phaeo, 6) : "-");
    Bounds bounds;
    std::set<std::string> stations;
    std::vector<const SeabassCast*> made;
    for (const CruiseCast& cast : casts) {
        const SeabassCast& part = parts.Of<SeabassCast>("seabass", cast, limitsKey, [&] {
            SeabassCast c;
            std::vector<std::string> lines;
            for (const CruiseSample* sample : cast.samples) {
                c.bounds.Add(*sample);
                c.stations.insert(Word(StationLabel(*sample)));
                lines.push_back(DataLine(*sample, limits));
            }
            c.lines = JoinedLines(lines);
            return c;
        });
        bounds.Add(part.bounds);
        if (stations.size() < 2) stations.insert(part.stations.begin(), part.stations.end());
        made.push_back(&part);
    }
    std::vector<std::string>& lines = file.lines;
    lines.push_back("/begin_header");
    for (const std::string& key : ArchiveSettingKeys()) {
        if (key == "documents") {  // the archive's order: who, what cruise, which file, then the papers
            lines.push_back("/cruise=" + cruiseValue);
            lines.push_back("/station=" + (stations.size() == 1 ? *stations.begin() : std::string("NA")));
            lines.push_back("/data_file_name=" + file.name);
        }
        const std::string value = SettingValue(settings, key);
        if (value == "NA") file.naSettings.push_back(key);
        lines.push_back("/" + key + "=" + value);
        if (key == "calibration_date")
            for (const std::string& note : settings.calibrationNotes) lines.push_back("! " + note);
    }
    lines.push_back("/data_type=pigment");
    lines.push_back("/water_depth=NA");  // the bottom depth at the stations is not recorded here
    lines.push_back("/start_date=" + (bounds.first ? bounds.first->Date() : "NA"));
    lines.push_back("/end_date=" + (bounds.last ? bounds.last->Date() : "NA"));
    lines.push_back("/start_time=" + (bounds.first ? bounds.first->Time() + "[GMT]" : "NA"));
    lines.push_back("/end_time=" + (bounds.last ? bounds.last->Time() + "[GMT]" : "NA"));
    lines.push_back("/north_latitude=" + Degrees(bounds.north));
    lines.push_back("/south_latitude=" + Degrees(bounds.south));
    lines.push_back("/east_longitude=" + Degrees(bounds.east));
    lines.push_back("/west_longitude=" + Degrees(bounds.west));
    for (const std::string& comment : Comments(file.naSettings, limits)) lines.push_back(comment);
    lines.push_back(std::string("/missing=") + kSeabassMissing);
    if (limits.chla || limits.phaeo)
        lines.push_back(std::string("/below_detection_limit=") + kSeabassBelowDetection);
    lines.push_back("/delimiter=comma");
    lines.push_back(std::string("/fields=") + kSeabassFields);
    lines.push_back(std::string("/units=") + kSeabassUnits);
    lines.push_back("/end_header");
    lines.reserve(lines.size() + made.size());
    for (const SeabassCast* part : made)
        if (!part->lines.empty()) lines.push_back(part->lines);
    return file;
}

}  // namespace tavo
