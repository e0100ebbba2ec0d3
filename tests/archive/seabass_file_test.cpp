// The SeaBASS pigment file read back as the archive's checker reads a submission: the published
// rules of the format, not the writer's own output, decide what is right.

#include "archive/SeabassFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "archive_fixture.h"

namespace tavo::testing {
namespace {

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool HasWhiteSpace(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// A file as the checker sees it: the header keywords (lower case) and the data lines by field.
struct Parsed {
    std::map<std::string, std::string> headers;
    std::vector<std::string> fields;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> problems;
};

const std::vector<std::string> kRequired = {
    "investigators",  "affiliations",   "contact",        "experiment",        "cruise",
    "station",        "data_file_name", "documents",      "calibration_files", "data_type",
    "start_date",     "end_date",       "start_time",     "end_time",          "north_latitude",
    "south_latitude", "east_longitude", "west_longitude", "missing",           "delimiter",
    "fields",         "units"};

// Strips a header's unit in brackets: "32.9[DEG]" -> "32.9"; NA stays NA.
std::string Bare(const std::string& value, const std::string& unit) {
    const std::string suffix = "[" + unit + "]";
    if (value.size() > suffix.size() && Lower(value.substr(value.size() - suffix.size())) == Lower(suffix))
        return value.substr(0, value.size() - suffix.size());
    return value;
}

Parsed Check(const std::vector<std::string>& lines) {
    Parsed p;
    auto problem = [&](const std::string& what) { p.problems.push_back(what); };
    if (lines.empty() || lines[0] != "/begin_header") problem("the file does not start with /begin_header");
    std::size_t i = 1;
    for (; i < lines.size() && lines[i] != "/end_header"; ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("!")) continue;
        if (!line.starts_with("/") || line.find('=') == std::string::npos) {
            problem("not a header line: " + line);
            continue;
        }
        const std::string key = Lower(line.substr(1, line.find('=') - 1));
        const std::string value = line.substr(line.find('=') + 1);
        if (value.empty() || HasWhiteSpace(value)) problem("header " + key + " has white space or no value");
        if (p.headers.count(key)) problem("header " + key + " twice");
        p.headers[key] = value;
    }
    if (i == lines.size()) problem("no /end_header");
    for (const std::string& key : kRequired)
        if (!p.headers.count(key)) problem("missing header " + key);
    if (p.headers["delimiter"] != "comma") problem("delimiter is not comma");
    p.fields = Split(Lower(p.headers["fields"]), ',');
    const std::vector<std::string> units = Split(p.headers["units"], ',');
    if (units.size() != p.fields.size()) problem("/fields and /units differ in count");
    const std::string missing = p.headers["missing"];
    if (!IsNumber(missing)) problem("/missing is not a number");
    for (++i; i < lines.size(); ++i) {
        const std::vector<std::string> values = Split(lines[i], ',');
        if (values.size() != p.fields.size()) {
            problem("data line " + lines[i] + " has " + std::to_string(values.size()) + " values");
            continue;
        }
        std::map<std::string, std::string> row;
        for (std::size_t f = 0; f < values.size(); ++f) {
            if (values[f].empty() || HasWhiteSpace(values[f]))
                problem("empty value or white space: " + lines[i]);
            if (values[f] == "NA") problem("NA in a data line: " + lines[i]);
            row[p.fields[f]] = values[f];
        }
        p.rows.push_back(row);
    }
    // Dates, times and positions of the data inside the header's bounds.
    const std::string start = p.headers["start_date"] + Bare(p.headers["start_time"], "GMT");
    const std::string end = p.headers["end_date"] + Bare(p.headers["end_time"], "GMT");
    const auto bound = [&](const std::string& key) { return Bare(p.headers[key], "DEG"); };
    for (const auto& row : p.rows) {
        const std::string date = row.at("date");
        const std::string time = row.at("time");
        if (date == missing || time == missing) {
            if (date != time) problem("a date without its time");
        } else {
            if (date.size() != 8 || !IsNumber(date)) problem("date not yyyymmdd: " + date);
            if (time.size() != 8 || time[2] != ':' || time[5] != ':') problem("time not hh:mm:ss: " + time);
            if (p.headers["start_date"] == "NA" || date + time < start || date + time > end)
                problem("date and time " + date + " " + time + " outside " + start + " .. " + end);
        }
        const std::string lat = row.at("lat");
        const std::string lon = row.at("lon");
        if (lat != missing) {
            if (bound("north_latitude") == "NA" || std::stod(lat) > std::stod(bound("north_latitude")) ||
                std::stod(lat) < std::stod(bound("south_latitude")))
                problem("lat " + lat + " outside the header's bounds");
        }
        if (lon != missing) {
            if (bound("east_longitude") == "NA" || std::stod(lon) > std::stod(bound("east_longitude")) ||
                std::stod(lon) < std::stod(bound("west_longitude")))
                problem("lon " + lon + " outside the header's bounds");
        }
        for (const std::string& field : {"depth", "chl", "phaeo", "quality"})
            if (!IsNumber(row.at(field))) problem(field + " not a number: " + row.at(field));
    }
    return p;
}

std::string Problems(const Parsed& p) {
    std::string all;
    for (const std::string& problem : p.problems) all += problem + "\n";
    return all;
}

ArchiveSettings Known() {
    ArchiveSettings s;
    s.investigators = "Jane Smith, John  Doe";
    s.affiliations = "Scripps Institution of Oceanography";
    s.contact = "jsmith@example.org";
    s.experiment = "CalCOFI";
    s.documents = "0707SL_readme.txt";
    s.calibrationFiles = "fluorometer_cal_2007.txt";
    return s;
}

TEST(SeabassPigmentFile, PassesTheArchivesChecks) {
    const SeabassFile file = SeabassPigmentFile(TwoStations(), "0707SL", Known());
    const Parsed p = Check(file.lines);
    EXPECT_EQ(Problems(p), "");
    EXPECT_EQ(file.name, "0707SL_pigments.sb");
    EXPECT_EQ(p.headers.at("data_file_name"), file.name);
    EXPECT_EQ(p.headers.at("data_type"), "pigment");
    EXPECT_EQ(p.headers.at("station"), "NA");  // two stations in the file
    EXPECT_EQ(p.headers.at("investigators"), "Jane_Smith,John_Doe");
    EXPECT_EQ(p.headers.at("affiliations"), "Scripps_Institution_of_Oceanography");
    EXPECT_EQ(p.headers.at("start_date"), "20070710");
    EXPECT_EQ(p.headers.at("end_date"), "20070711");
    EXPECT_EQ(p.headers.at("start_time"), "13:05:33[GMT]");
    EXPECT_EQ(p.headers.at("end_time"), "02:40:10[GMT]");
    EXPECT_EQ(p.headers.at("north_latitude"), "32.9003[DEG]");
    EXPECT_EQ(p.headers.at("south_latitude"), "32.8120[DEG]");
    EXPECT_EQ(p.headers.at("east_longitude"), "-117.3927[DEG]");
    EXPECT_EQ(p.headers.at("west_longitude"), "-117.5380[DEG]");
    EXPECT_TRUE(file.naSettings.empty());
    ASSERT_EQ(p.rows.size(), 7u);  // one line a sample
}

TEST(SeabassPigmentFile, UsesTheStandardFieldNamesAndUnits) {
    const Parsed p = Check(SeabassPigmentFile(TwoStations(), "0707SL", Known()).lines);
    const std::vector<std::string> units = Split(p.headers.at("units"), ',');
    std::map<std::string, std::string> unitOf;
    for (std::size_t f = 0; f < p.fields.size() && f < units.size(); ++f) unitOf[p.fields[f]] = units[f];
    for (const auto& [field, unit] : std::vector<std::pair<std::string, std::string>>{{"date", "yyyymmdd"},
                                                                                      {"time", "hh:mm:ss"},
                                                                                      {"lat", "degrees"},
                                                                                      {"lon", "degrees"},
                                                                                      {"depth", "m"},
                                                                                      {"chl", "mg/m^3"},
                                                                                      {"phaeo", "mg/m^3"},
                                                                                      {"station", "none"}})
        EXPECT_EQ(unitOf[field], unit) << field;
}

// -9999 stands exactly where the database has no value, and only there.
TEST(SeabassPigmentFile, MissingValuesAreMinus9999AndOnlyThose) {
    const std::vector<CruiseSample> samples = TwoStations();
    const Parsed p = Check(SeabassPigmentFile(samples, "0707SL", Known()).lines);
    ASSERT_EQ(p.rows.size(), samples.size());
    for (std::size_t r = 0; r < samples.size(); ++r) {
        const CruiseSample& s = samples[r];
        const auto& row = p.rows[r];
        EXPECT_EQ(row.at("depth") == "-9999", !s.depthM) << r;
        EXPECT_EQ(row.at("chl") == "-9999", !s.chlaUgL) << r;
        EXPECT_EQ(row.at("phaeo") == "-9999", !s.phaeoUgL) << r;
        EXPECT_EQ(row.at("quality") == "-9999", !s.chlaUgL && !s.phaeoUgL) << r;
        EXPECT_EQ(row.at("bottle") == "-9999", s.bottle.empty()) << r;
        for (const auto& [field, value] : row)
            if (field != "depth" && field != "chl" && field != "phaeo" && field != "quality" &&
                field != "bottle")
                EXPECT_NE(value, "-9999") << field << " of row " << r;
    }
    EXPECT_EQ(p.rows[1].at("chl"), "1.452");
    EXPECT_EQ(p.rows[0].at("lat"), "32.9003");
}

TEST(SeabassPigmentFile, MarksTheQcFlagInTheQualityField) {
    const Parsed p = Check(SeabassPigmentFile(TwoStations(), "0707SL", Known()).lines);
    std::vector<std::string> quality;
    for (const auto& row : p.rows) quality.push_back(row.at("quality"));
    EXPECT_EQ(quality, (std::vector<std::string>{"2", "2", "2", "3", "-9999", "2", "2"}));
    // The flagged sample keeps its values; the comments say what the codes mean.
    EXPECT_EQ(p.rows[3].at("chl"), "0.884");
    const std::vector<std::string> lines = SeabassPigmentFile(TwoStations(), "0707SL", Known()).lines;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("!   3 = questionable"); }));
}

TEST(SeabassPigmentFile, HeaderBoundsFollowTheData) {
    struct Case {
        const char* name;
        std::vector<CruiseSample> samples;
        std::map<std::string, std::string> headers;
    };
    const std::vector<Case> cases = {
        {"one station names it",
         {Sample("007", "93.3", "30.0", 32.9, -117.39, "2007-07-10T13:05:33Z", 10, 0.5, 0.1)},
         {{"station", "93.3_30.0"}, {"start_time", "13:05:33[GMT]"}, {"end_time", "13:05:33[GMT]"}}},
        {"southern and eastern hemispheres",
         {Sample("001", "", "", -54.8519, 95.7697, "2017-01-11T11:05:00Z", 10, 0.2, 0.1),
          Sample("002", "", "", -55.1000, 96.1000, "2017-01-12T01:00:00Z", 10, 0.2, 0.1)},
         {{"north_latitude", "-54.8519[DEG]"},
          {"south_latitude", "-55.1000[DEG]"},
          {"east_longitude", "96.1000[DEG]"},
          {"west_longitude", "95.7697[DEG]"},
          {"station", "NA"}}},
        {"no positions, no times",
         {Sample("007", "93.3", "30.0", std::nullopt, std::nullopt, "", 10, 0.5, 0.1)},
         {{"north_latitude", "NA"}, {"east_longitude", "NA"}, {"start_date", "NA"}, {"end_time", "NA"}}},
        {"no samples yet", {}, {{"station", "NA"}, {"start_date", "NA"}, {"south_latitude", "NA"}}},
    };
    for (const Case& c : cases) {
        const Parsed p = Check(SeabassPigmentFile(c.samples, "0707SL", Known()).lines);
        EXPECT_EQ(Problems(p), "") << c.name;
        for (const auto& [key, value] : c.headers)
            EXPECT_EQ(p.headers.at(key), value) << c.name << ": " << key;
    }
}

TEST(SeabassPigmentFile, ValuesCarryNoWhiteSpaceWhateverTheTextsHold) {
    std::vector<CruiseSample> samples = TwoStations();
    samples[0].line = "Line 93.3";  // a blank and an accented letter, a comma in a station name
    samples[0].station = "St\xC3\xA9, 30";
    samples[1].bottle = "7 a";
    ArchiveSettings settings = Known();
    settings.experiment = "  Cal COFI  \t survey ";
    settings.investigators = "Jos\xC3\xA9 P\xC3\xA9rez,, ,Ann Lee";
    const SeabassFile file = SeabassPigmentFile(samples, "07 07SL", settings);
    const Parsed p = Check(file.lines);
    EXPECT_EQ(Problems(p), "");
    EXPECT_EQ(p.rows[0].at("station"), "Line_93.3_Ste_30");
    EXPECT_EQ(p.rows[1].at("bottle"), "7_a");
    EXPECT_EQ(p.headers.at("experiment"), "Cal_COFI_survey");
    EXPECT_EQ(p.headers.at("investigators"), "Jose_Perez,Ann_Lee");
    EXPECT_EQ(p.headers.at("cruise"), "07_07SL");
    EXPECT_EQ(file.name, "07_07SL_pigments.sb");
    for (const std::string& line : file.lines)
        for (const unsigned char c : line) EXPECT_LT(c, 0x80) << "not plain ASCII: " << line;
}

TEST(SeabassPigmentFile, PeopleOnlyValuesNotGivenAreNaAndNamed) {
    ArchiveSettings settings;
    settings.contact = "jsmith@example.org";
    settings.documents = "   ";
    const SeabassFile file = SeabassPigmentFile(TwoStations(), "0707SL", settings);
    const Parsed p = Check(file.lines);
    EXPECT_EQ(Problems(p), "");
    EXPECT_EQ(file.naSettings, (std::vector<std::string>{"investigators", "affiliations", "experiment",
                                                         "documents", "calibration_files"}));
    for (const std::string& key : file.naSettings) EXPECT_EQ(p.headers.at(key), "NA") << key;
    EXPECT_EQ(p.headers.at("contact"), "jsmith@example.org");
}

}  // namespace
}  // namespace tavo::testing
