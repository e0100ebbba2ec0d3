#include <gtest/gtest.h>

#include <map>

#include <cstdlib>
#include <ctime>

#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "station/CtdImport.h"
#include "station/CtdPosition.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

TEST(CtdPosition, CoordinatesInTheFormsAHeaderCarries) {
    struct Case {
        const char* text;
        Axis axis;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"32 54.02 N", Axis::Latitude, 32 + 54.02 / 60},
        {"117 23.56 W", Axis::Longitude, -(117 + 23.56 / 60)},
        {"33 07.10 S", Axis::Latitude, -(33 + 7.10 / 60)},
        {"151 12.30 E", Axis::Longitude, 151 + 12.30 / 60},
        {"32.9003", Axis::Latitude, 32.9003},
        {"-117.3927", Axis::Longitude, -117.3927},
        {"32.9003 N", Axis::Latitude, 32.9003},
        {"S 33 07.10", Axis::Latitude, -(33 + 7.10 / 60)},
        {"32 54.02", Axis::Latitude, 32 + 54.02 / 60},
        {"32\xb0 54.02' N", Axis::Latitude, 32 + 54.02 / 60},
        {"0 0.00 N", Axis::Latitude, 0.0},
        // Not a position of that axis: nothing, never a guess.
        {"", Axis::Latitude, std::nullopt},
        {"N", Axis::Latitude, std::nullopt},
        {"32 54.02 W", Axis::Latitude, std::nullopt},
        {"117 23.56 N", Axis::Longitude, std::nullopt},
        {"32 61.00 N", Axis::Latitude, std::nullopt},
        {"32.5 10.00 N", Axis::Latitude, std::nullopt},
        {"91.0", Axis::Latitude, std::nullopt},
        {"181 00.00 E", Axis::Longitude, std::nullopt},
        {"-32 54.02 S", Axis::Latitude, std::nullopt},
        {"32 54.02 N extra", Axis::Latitude, std::nullopt},
        {"1 2 3", Axis::Latitude, std::nullopt},
        {"unknown", Axis::Latitude, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseCoordinate(c.text, c.axis);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) EXPECT_NEAR(*got, *c.want, 1e-9) << c.text;
    }
}

TEST(CtdPosition, NmeaLinesComeFirstThenTypedOnesThenNothing) {
    struct Case {
        std::vector<std::string> lines;
        std::optional<double> latitude;
        std::optional<double> longitude;
        std::string utc;
        std::string source;
    };
    const Case cases[] = {
        {{"* NMEA Latitude = 32 54.02 N", "* NMEA Longitude = 117 23.56 W",
          "* NMEA UTC (Time) = Jul 10 2007 13:05:33", "* System UTC = Jul 10 2007 13:06:40"},
         32 + 54.02 / 60,
         -(117 + 23.56 / 60),
         "2007-07-10T13:05:33Z",
         kUtcFromNmea},
        {{"** Latitude: 32.9003", "** Longitude: 117 23.56 W", "* NMEA Latitude = 33 00.00 N",
          "* System UTC = Jul 10 2007 13:06:40"},
         33.0,
         -(117 + 23.56 / 60),
         "2007-07-10T13:06:40Z",
         kUtcFromSystem},
        {{"** Latitude: 32 54.02 S", "** Longitude: -117.3927"}, -(32 + 54.02 / 60), -117.3927, "", ""},
        {{"* NMEA Latitude = garbled", "** Latitude: nowhere", "* NMEA UTC (Time) = soon"},
         std::nullopt,
         std::nullopt,
         "",
         ""},
        {{"* Sea-Bird SBE 9 Data File:", "** Station: 093.3 026.7"}, std::nullopt, std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        CtdFacts facts;
        ReadCtdHeaderFacts(c.lines, facts);
        const std::string story = c.lines.front();
        EXPECT_EQ(facts.Latitude.has_value(), c.latitude.has_value()) << story;
        if (facts.Latitude && c.latitude) EXPECT_NEAR(*facts.Latitude, *c.latitude, 1e-9) << story;
        EXPECT_EQ(facts.Longitude.has_value(), c.longitude.has_value()) << story;
        if (facts.Longitude && c.longitude) EXPECT_NEAR(*facts.Longitude, *c.longitude, 1e-9) << story;
        EXPECT_EQ(facts.UtcTrip, c.utc) << story;
        EXPECT_EQ(facts.UtcTripSource, c.source) << story;
    }
}

// The machine's time zone for one test.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

TEST(CtdPosition, WithoutAHeaderTimeTheLastBottleMarkIsConvertedFromLocalTime) {
    ZoneScope pacific("America/Los_Angeles");
    CtdFacts facts;
    ReadCtdMarkFacts({"bottle 1 mark Jul 10 2007 05:50:12", "bottle 2 mark Jul 10 2007 06:05:33", "no time"},
                     facts);
    EXPECT_EQ(facts.UtcTrip, "2007-07-10T13:05:33Z");  // summer time, seven hours behind
    EXPECT_EQ(facts.UtcTripSource, kUtcFromBottleMark);
    CtdFacts winter;
    ReadCtdMarkFacts({"bottle 1 mark Jan 10 2007 23:05:33"}, winter);
    EXPECT_EQ(winter.UtcTrip, "2007-01-11T07:05:33Z");
    CtdFacts fromHeader;
    fromHeader.UtcTrip = "2007-07-10T13:00:00Z";
    fromHeader.UtcTripSource = kUtcFromNmea;
    ReadCtdMarkFacts({"bottle 1 mark Jul 10 2007 06:05:33"}, fromHeader);
    EXPECT_EQ(fromHeader.UtcTrip, "2007-07-10T13:00:00Z");
    CtdFacts none;
    ReadCtdMarkFacts({"no marks here"}, none);
    EXPECT_EQ(none, CtdFacts{});
}

// Every bottle's own trip, by the number its mark line gives, whatever the cast's time came from.
TEST(CtdPosition, EachBottleMarkGivesThatBottlesTripTime) {
    ZoneScope pacific("America/Los_Angeles");
    CtdFacts facts;
    facts.UtcTrip = "2007-07-10T13:00:00Z";  // from the header
    ReadCtdMarkFacts(
        {"* bottle fire", "bottle 1 mark Jul 10 2007 05:50:12", "bottle mark 2 Jul 10 2007 05:55:00",
         "mark 12  7/10/2007 11:30:00 PM", "bottle 3 mark garbled: 14:xx:yy on a bad day",
         "bottle 2 mark Jul 10 2007 05:56:30", "mark Jul 10 2007 06:00:00"},
        facts);
    EXPECT_EQ(facts.BottleTrips, (std::map<long, std::string>{{1, "2007-07-10T12:50:12Z"},
                                                              {2, "2007-07-10T12:56:30Z"},  // marked again
                                                              {12, "2007-07-11T06:30:00Z"}}));
    EXPECT_TRUE(facts.HasMark);
    EXPECT_EQ(facts.UtcTrip, "2007-07-10T13:00:00Z");
    CtdFacts none;
    ReadCtdMarkFacts({"bottle 3 mark garbled: 14:xx:yy on a bad day"}, none);
    EXPECT_FALSE(none.HasMark);
    EXPECT_TRUE(none.BottleTrips.empty());
}

TEST(CtdPosition, AStationLoadReadsItsOwnFilesAndKeepsNothingOfThePreviousStation) {
    ZoneScope utc("UTC");
    test::TestProgram t;
    Program& p = t.program;
    p.configuration.lines = ConfigurationTemplate();
    BuildAquireScreen(p.screens.frmAquire);
    p.station.ProcNumber = "007";
    t.home.Write("drives/q/quarn/2007/0707/CTD/0707007.hdr",
                 "* NMEA Latitude = 32 54.02 N\r\n* NMEA Longitude = 117 23.56 W\r\n** Cast type: ROS\r\n");
    t.home.Write("drives/q/quarn/2007/0707/mrk/0707007.mrk", "bottle 1 mark Jul 10 2007 06:05:33\r\n");
    ImportCtdHeader(p);
    ImportCtdMarks(p);
    EXPECT_NEAR(*p.station.ctd.Latitude, 32.900333, 1e-6);
    EXPECT_EQ(p.station.ctd.CastType, "ROS");
    EXPECT_EQ(p.station.ctd.UtcTrip, "2007-07-10T06:05:33Z");
    EXPECT_EQ(p.station.ctd.UtcTripSource, kUtcFromBottleMark);
    p.station.ProcNumber = "008";  // no CTD files at all
    ImportCtdHeader(p);
    ImportCtdMarks(p);
    EXPECT_EQ(p.station.ctd, CtdFacts{});
    EXPECT_EQ(p.station.CastType, "ROS");  // the exports keep theirs, as before
}

}  // namespace
}  // namespace tavo
