// The SeaBASS pigment file read back as the archive's checker reads a submission: the published
// rules of the format, not the writer's own output, decide what is right.

#include "archive/SeabassFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "archive_fixture.h"
#include "seabass_checker.h"

namespace tavo::testing {
namespace {

using Parsed = SeabassParsed;

Parsed Check(const std::vector<std::string>& lines) {
    return CheckSeabass(lines);
}

std::string Problems(const Parsed& p) {
    return SeabassProblems(p);
}

std::vector<std::string> Split(const std::string& text, char by) {
    return SplitAt(text, by);
}

ArchiveSettings Known() {
    ArchiveSettings s;
    s.investigators = "Jane Smith, John  Doe";
    s.affiliations = "Scripps Institution of Oceanography";
    s.contact = "jsmith@example.org";
    s.experiment = "CalCOFI";
    s.documents = "0707SL_readme.txt";
    s.calibrationFiles = "fluorometer_cal_2007.txt";
    s.calibrationDate = "2007-06-12";
    s.instrumentManufacturer = "Turner Designs";
    s.instrumentModel = "10-AU";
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
        EXPECT_EQ(row.at("quality") == "5", !s.chlaUgL && !s.phaeoUgL) << r;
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
    EXPECT_EQ(quality, (std::vector<std::string>{"2", "2", "2", "3", "5", "2", "2"}));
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
        std::string problems = "";  // a row without a position or a time is the checker's error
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
         {{"north_latitude", "NA"}, {"east_longitude", "NA"}, {"start_date", "NA"}, {"end_time", "NA"}},
         "a row without its date or time\na row without its position\n"},
        {"no samples yet", {}, {{"station", "NA"}, {"start_date", "NA"}, {"south_latitude", "NA"}}},
    };
    for (const Case& c : cases) {
        const Parsed p = Check(SeabassPigmentFile(c.samples, "0707SL", Known()).lines);
        EXPECT_EQ(Problems(p), c.problems) << c.name;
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
    EXPECT_EQ(p.rows[1].at("bottle"), "7");  // the bottle by its leading number, as the program reads S#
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
                                                         "documents", "calibration_files", "calibration_date",
                                                         "instrument_manufacturer", "instrument_model"}));
    for (const std::string& key : file.naSettings) EXPECT_EQ(p.headers.at(key), "NA") << key;
    EXPECT_EQ(p.headers.at("contact"), "jsmith@example.org");
}

// The archive's convention for values under the detection limit, once the limit is known; until
// then the file says none is established.
TEST(SeabassPigmentFile, ValuesBelowAKnownDetectionLimitAreMinus8888) {
    const std::vector<CruiseSample> samples = TwoStations();  // CHL 0.262, 1.452, 0.548, 0.884, ...
    const SeabassFile none = SeabassPigmentFile(samples, "0707SL", Known());
    const Parsed p = Check(none.lines);
    EXPECT_EQ(Problems(p), "");
    EXPECT_EQ(p.headers.count("below_detection_limit"), 0u);
    EXPECT_TRUE(std::count(p.comments.begin(), p.comments.end(),
                           "! lower limit of detection of CHL: none established"));
    for (const auto& row : p.rows) EXPECT_NE(row.at("chl"), "-8888");

    const SeabassFile known = SeabassPigmentFile(samples, "0707SL", Known(), {0.3, 0.1});
    const Parsed q = Check(known.lines);
    EXPECT_EQ(Problems(q), "");
    EXPECT_EQ(q.headers.at("below_detection_limit"), "-8888");
    std::vector<std::string> chl, phaeo;
    for (const auto& row : q.rows) {
        chl.push_back(row.at("chl"));
        phaeo.push_back(row.at("phaeo"));
    }
    EXPECT_EQ(chl, (std::vector<std::string>{"-8888", "1.452", "0.548", "0.884", "-9999", "0.700", "0.617"}));
    EXPECT_EQ(phaeo,
              (std::vector<std::string>{"0.180", "0.410", "0.120", "0.300", "-9999", "0.200", "-8888"}));
    EXPECT_TRUE(std::count(q.comments.begin(), q.comments.end(),
                           "! lower limit of detection of CHL: 0.3 mg/m^3, values below it are -8888"));
}

TEST(SeabassPigmentFile, EachBottleAtItsOwnTripTimeAndEveryCastApart) {
    std::vector<CruiseSample> samples = TwoStations();
    samples[0].tripTime = "2007-07-10T12:58:10Z";  // 007's deep bottle tripped before the header's time
    samples[1].tripTime = "2007-07-10T13:01:00Z";
    CruiseSample second = samples[2];  // a second cast at 007's station, saved as 009
    second.procNumber = "009";
    second.cast = 2;
    second.bottle = "01";
    samples.push_back(second);
    const Parsed p = Check(SeabassPigmentFile(samples, "0707SL", Known()).lines);
    EXPECT_EQ(Problems(p), "");
    EXPECT_EQ(p.headers.at("start_time"), "12:58:10[GMT]");
    std::vector<std::string> lines;
    for (const auto& row : p.rows)
        lines.push_back(row.at("station") + " " + row.at("cast") + " " + row.at("bottle") + " " +
                        row.at("time"));
    EXPECT_EQ(lines, (std::vector<std::string>{"93.3_30.0 7 5 12:58:10", "93.3_30.0 7 3 13:01:00",
                                               "93.3_30.0 7 3 13:05:33", "93.3_35.0 8 4 02:40:10",
                                               "93.3_35.0 8 7 02:40:10", "93.3_35.0 8 -9999 02:40:10",
                                               "93.3_35.0 8 11 02:40:10", "93.3_30.0 9 1 13:05:33"}));
}

TEST(SeabassPigmentFile, CarriesThePigmentHeadersOfTheArchivesExample) {
    const Parsed p = Check(SeabassPigmentFile(TwoStations(), "0707SL", Known()).lines);
    EXPECT_EQ(Problems(p), "");
    EXPECT_EQ(p.headers.at("instrument_manufacturer"), "Turner_Designs");
    EXPECT_EQ(p.headers.at("instrument_model"), "10-AU");
    EXPECT_EQ(p.headers.at("calibration_date"), "20070612");
    EXPECT_EQ(p.headers.at("water_depth"), "NA");
    EXPECT_EQ(p.headers.at("data_status"), "preliminary");
    ArchiveSettings settings = Known();
    settings.dataStatus = "final, mostly";
    settings.calibrationDate = "June 2007";
    const SeabassFile file = SeabassPigmentFile(TwoStations(), "0707SL", settings);
    const Parsed q = Check(file.lines);
    EXPECT_EQ(Problems(q), "");
    EXPECT_EQ(q.headers.at("data_status"), "preliminary");  // only "final" (any case) says final
    EXPECT_EQ(q.headers.at("calibration_date"), "NA");
    EXPECT_EQ(file.naSettings, std::vector<std::string>{"calibration_date"});
    settings.dataStatus = " Final ";
    EXPECT_EQ(Check(SeabassPigmentFile(TwoStations(), "0707SL", settings).lines).headers.at("data_status"),
              "final");
}

}  // namespace
}  // namespace tavo::testing
