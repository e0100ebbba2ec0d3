/*
 * Text helpers split, lower-case and classify strings, and a single checking function uses them to
 * turn the lines of a data file into headers, comments, fields and rows. It walks the header up to
 * /end_header, judges the keywords, reads the data lines by the field order the header gave, then
 * holds the rows against the header's own bounds. Breaches of the rules are collected as texts in
 * the result, so one pass can report several. The rule tables are shared constants, and a test
 * reads the outcome as one joined string.
 */
#pragma once

// A SeaBASS file read back as the archive's checker reads a submission: the published rules of the
// format (seabass.gsfc.nasa.gov, metadata headers and standard fields), not the writer's own
// output, decide what is right.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavo::testing {

// Keeps empty parts, so n separators give n + 1 parts: "a,,b" becomes "a", "", "b", and an empty
// text gives one empty part. The checker relies on this to compare counts of fields, units and
// values.
inline std::vector<std::string> SplitAt(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

inline std::string LowerCase(std::string text) {
    // The cast matters because tolower is undefined for a negative char, which a byte above 0x7F
    // can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

inline bool HasWhiteSpace(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// The whole text must be consumed: "32.9[DEG]" fails because strtod stops at the bracket. An empty
// text is refused first, since there the end pointer would equal the start and look like success.
inline bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// One leading minus is allowed, so the missing value -9999 passes as a whole number; "7.0" does
// not.
inline bool IsInteger(const std::string& text) {
    return !text.empty() && std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(),
                                        [](unsigned char c) { return std::isdigit(c); });
}

// A file as the checker sees it: the header keywords (lower case), the comment lines and the data
// lines by field.
struct SeabassParsed {
    // Values keep their case and any unit in brackets. When a keyword comes twice, the later value
    // stays.
    std::map<std::string, std::string> headers;
    std::vector<std::string> comments;
    std::vector<std::string> fields;
    // Data lines with the wrong number of values are reported and left out, so row r is data line
    // r only when none was dropped.
    std::vector<std::map<std::string, std::string>> rows;
    // In the order found; tests compare the joined text, so reordering the checks changes what
    // they expect.
    std::vector<std::string> problems;
};

// Required in every file.
inline const std::vector<std::string>& SeabassRequiredHeaders() {
    static const std::vector<std::string> keys = {
        "investigators",  "affiliations",   "contact",        "experiment",        "cruise",
        "station",        "data_file_name", "documents",      "calibration_files", "data_type",
        "start_date",     "end_date",       "start_time",     "end_time",          "north_latitude",
        "south_latitude", "east_longitude", "west_longitude", "missing",           "delimiter",
        "fields",         "units"};
    return keys;
}

// Carried by the archive's example of a lab pigment file (fluorometry).
inline const std::vector<std::string>& SeabassPigmentHeaders() {
    // Asked for only when data_type is pigment.
    static const std::vector<std::string> keys = {"instrument_manufacturer", "instrument_model",
                                                  "calibration_date", "water_depth", "data_status"};
    return keys;
}

// The standard fields this kind of file may use, with their one unit.
inline const std::map<std::string, std::string>& SeabassStandardFields() {
    static const std::map<std::string, std::string> fields = {
        {"station", "none"},  {"cast", "none"},    {"bottle", "none"}, {"date", "yyyymmdd"},
        {"time", "hh:mm:ss"}, {"lat", "degrees"},  {"lon", "degrees"}, {"depth", "m"},
        {"chl", "mg/m^3"},    {"phaeo", "mg/m^3"}, {"quality", "none"}};
    return fields;
}

// Strips a header's unit in brackets: "32.9[DEG]" -> "32.9"; NA stays NA.
inline std::string BareHeader(const std::string& value, const std::string& unit) {
    // The unit is compared without regard to case, and something must stand before it:
    // "13:05:33[gmt]" gives "13:05:33", while "[GMT]" alone is returned as it is.
    const std::string suffix = "[" + unit + "]";
    if (value.size() > suffix.size() &&
        LowerCase(value.substr(value.size() - suffix.size())) == LowerCase(suffix))
        return value.substr(0, value.size() - suffix.size());
    return value;
}

// The length and digit tests come first, so both stoi calls get two digits and cannot throw:
// "20070712" gives month 7 and day 12.
inline bool IsDate(const std::string& text) {
    if (text.size() != 8 || !IsInteger(text)) return false;
    const int month = std::stoi(text.substr(4, 2));
    const int day = std::stoi(text.substr(6, 2));
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

inline SeabassParsed CheckSeabass(const std::vector<std::string>& lines) {
    SeabassParsed p;
    auto problem = [&](const std::string& what) { p.problems.push_back(what); };
    // Control characters count too, so lines must arrive without their CR or LF.
    for (const std::string& line : lines)
        for (const unsigned char c : line)
            if (c >= 0x80 || c < 0x20 || c == 0x7F) {
                problem("not plain printable ASCII: " + line);
                // One report a line is enough, however many odd bytes it holds.
                break;
            }
    if (lines.empty() || lines[0] != "/begin_header") problem("the file does not start with /begin_header");
    // Declared outside the loop because the data loop below goes on from where the header ended.
    std::size_t i = 1;
    for (; i < lines.size() && lines[i] != "/end_header"; ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("!")) {
            p.comments.push_back(line);
            continue;
        }
        if (!line.starts_with("/") || line.find('=') == std::string::npos) {
            problem("not a header line: " + line);
            continue;
        }
        // The line is cut at its first '=', so a later one belongs to the value:
        // "/data_type=pigment" gives the key "data_type".
        const std::string key = LowerCase(line.substr(1, line.find('=') - 1));
        const std::string value = line.substr(line.find('=') + 1);
        if (value.empty() || HasWhiteSpace(value)) problem("header " + key + " has white space or no value");
        if (p.headers.count(key)) problem("header " + key + " twice");
        p.headers[key] = value;
    }
    if (i == lines.size()) problem("no /end_header");
    // Must run before the bracket lookups below: reading a map with [] inserts an absent key with
    // an empty value, and a missing header would then count as present.
    for (const std::string& key : SeabassRequiredHeaders())
        if (!p.headers.count(key)) problem("missing header " + key);
    if (p.headers["data_type"] == "pigment")
        for (const std::string& key : SeabassPigmentHeaders())
            if (!p.headers.count(key)) problem("missing pigment header " + key);
    // These optional keywords are tested for presence first, so an absent one is neither reported
    // here nor added to the map.
    if (p.headers.count("calibration_date") && p.headers["calibration_date"] != "NA" &&
        !IsDate(p.headers["calibration_date"]))
        problem("calibration_date not yyyymmdd: " + p.headers["calibration_date"]);
    if (p.headers.count("water_depth") && p.headers["water_depth"] != "NA" &&
        !IsNumber(p.headers["water_depth"]))
        problem("water_depth not a number");
    if (p.headers.count("data_status") && p.headers["data_status"] != "preliminary" &&
        p.headers["data_status"] != "final")
        problem("data_status neither preliminary nor final: " + p.headers["data_status"]);
    if (p.headers["delimiter"] != "comma") problem("delimiter is not comma");
    p.fields = SplitAt(LowerCase(p.headers["fields"]), ',');
    const std::vector<std::string> units = SplitAt(LowerCase(p.headers["units"]), ',');
    if (units.size() != p.fields.size()) problem("/fields and /units differ in count");
    // Fields and units pair up by position; the size test keeps a short unit list from being read
    // past its end.
    for (std::size_t f = 0; f < p.fields.size(); ++f) {
        const auto known = SeabassStandardFields().find(p.fields[f]);
        if (known == SeabassStandardFields().end())
            problem("not a standard field: " + p.fields[f]);
        else if (f < units.size() && units[f] != known->second)
            problem("field " + p.fields[f] + " in " + units[f] + ", not " + known->second);
    }
    // Duplicates collapse in the set, so a smaller size betrays them. It also tells later which
    // optional columns the file has.
    std::set<std::string> fieldSet(p.fields.begin(), p.fields.end());
    if (fieldSet.size() != p.fields.size()) problem("a field twice");
    // Compared with values as text, so a row must spell it just as the header does.
    const std::string missing = p.headers["missing"];
    if (!IsNumber(missing)) problem("/missing is not a number");
    // Looked up only after count, so checking a file without this keyword does not add it; a test
    // asserts that it stays absent.
    const std::string below =
        p.headers.count("below_detection_limit") ? p.headers["below_detection_limit"] : "";
    if (!below.empty() && !IsNumber(below)) problem("/below_detection_limit is not a number");
    // The increment steps over /end_header. Without that line i already equals the line count and
    // no data is read.
    for (++i; i < lines.size(); ++i) {
        const std::vector<std::string> values = SplitAt(lines[i], ',');
        // Skipped because values are matched to fields by position, and the indexing below would
        // run past the shorter list.
        if (values.size() != p.fields.size()) {
            problem("data line " + lines[i] + " has " + std::to_string(values.size()) + " values");
            continue;
        }
        std::map<std::string, std::string> row;
        for (std::size_t f = 0; f < values.size(); ++f) {
            if (values[f].empty() || HasWhiteSpace(values[f]))
                problem("empty value or white space: " + lines[i]);
            // NA is for headers; a data line uses the /missing number instead.
            if (values[f] == "NA") problem("NA in a data line: " + lines[i]);
            if (values[f] == "-8888" && below != "-8888") problem("-8888 without /below_detection_limit");
            row[p.fields[f]] = values[f];
        }
        p.rows.push_back(row);
    }
    // Every row placed and timed, inside the header's bounds: a row without them cannot be matched
    // to anything.
    const std::string start = p.headers["start_date"] + BareHeader(p.headers["start_time"], "GMT");
    const std::string end = p.headers["end_date"] + BareHeader(p.headers["end_time"], "GMT");
    const auto bound = [&](const std::string& key) { return BareHeader(p.headers[key], "DEG"); };
    // Gives an empty text for a column the file lacks, which then fails the number test instead of
    // throwing.
    const auto value = [](const std::map<std::string, std::string>& row, const std::string& field) {
        const auto at = row.find(field);
        return at == row.end() ? std::string() : at->second;
    };
    std::set<std::string> qualities;
    for (const auto& row : p.rows) {
        const std::string date = value(row, "date");
        const std::string time = value(row, "time");
        if (date == missing || time == missing) {
            problem("a row without its date or time");
        } else {
            if (!IsDate(date)) problem("date not yyyymmdd: " + date);
            if (time.size() != 8 || time[2] != ':' || time[5] != ':') problem("time not hh:mm:ss: " + time);
            if (p.headers["start_date"] == "NA" || date + time < start || date + time > end)
                problem("date and time " + date + " " + time + " outside " + start + " .. " + end);
        }
        const std::string lat = value(row, "lat");
        const std::string lon = value(row, "lon");
        // The missing value is itself a number, so it must be caught by text before the range
        // tests.
        if (lat == missing || lon == missing || !IsNumber(lat) || !IsNumber(lon)) {
            problem("a row without its position");
        } else {
            // NA is tested first because stod would throw on it. The limits themselves are
            // allowed, as the extreme samples lie on them.
            if (bound("north_latitude") == "NA" || std::stod(lat) > std::stod(bound("north_latitude")) ||
                std::stod(lat) < std::stod(bound("south_latitude")) || std::abs(std::stod(lat)) > 90)
                problem("lat " + lat + " outside the header's bounds");
            if (bound("east_longitude") == "NA" || std::stod(lon) > std::stod(bound("east_longitude")) ||
                std::stod(lon) < std::stod(bound("west_longitude")) || std::abs(std::stod(lon)) > 180)
                problem("lon " + lon + " outside the header's bounds");
        }
        for (const std::string field : {"depth", "chl", "phaeo"})
            if (!IsNumber(value(row, field))) problem(field + " not a number: " + value(row, field));
        // These columns are optional, so they are judged only when the file declares them.
        for (const std::string field : {"cast", "bottle", "quality"})
            if (fieldSet.count(field) && !IsInteger(value(row, field)))
                problem(field + " not a whole number: " + value(row, field));
        // A set, so an unexplained code is reported once and not for each row that has it.
        qualities.insert(value(row, "quality"));
    }
    // A quality code means what the file's comments say it means.
    for (const std::string& q : qualities) {
        if (q == missing || q.empty()) continue;
        // The blank before the code keeps "13 = " from explaining 3; a line such as "!   3 =
        // questionable" does explain it.
        const bool explained = std::any_of(p.comments.begin(), p.comments.end(), [&](const std::string& c) {
            return c.find(" " + q + " = ") != std::string::npos;
        });
        if (!explained) problem("quality " + q + " is not explained in the comments");
    }
    return p;
}

// Ends each problem with a newline, so a file that passes gives an empty text and a failed test
// prints the reasons line by line.
inline std::string SeabassProblems(const SeabassParsed& p) {
    std::string all;
    for (const std::string& problem : p.problems) all += problem + "\n";
    return all;
}

}  // namespace tavo::testing
