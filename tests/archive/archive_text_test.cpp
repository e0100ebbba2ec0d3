#include "archive/ArchiveText.h"

#include <gtest/gtest.h>

#include "archive/ArchiveSettings.h"
#include "archive/CruiseSection.h"
#include "archive/OdvFile.h"
#include "archive_fixture.h"

namespace tavo::testing {
namespace {

TEST(ParseUtc, TakesIsoUtcTimesOnly) {
    struct Case {
        const char* text;
        const char* date;  // "" when refused
        const char* time;
    };
    const std::vector<Case> cases = {
        {"2007-07-10T13:05:33Z", "20070710", "13:05:33"},
        {"2007-07-10T13:05:33", "20070710", "13:05:33"},
        {"2007-07-10 23:59:59+00:00", "20070710", "23:59:59"},
        {"2008-02-29T00:00:00Z", "20080229", "00:00:00"},
        {"2007-02-29T00:00:00Z", "", ""},  // not a leap year
        {"2007-13-01T00:00:00Z", "", ""},
        {"2007-07-10T24:00:00Z", "", ""},
        {"2007-07-10T13:05:33-07:00", "", ""},  // not UTC
        {"7/10/2007 1:05:33 PM", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto t = ParseUtc(c.text);
        EXPECT_EQ(t.has_value(), *c.date != 0) << c.text;
        if (!t) continue;
        EXPECT_EQ(t->Date(), c.date) << c.text;
        EXPECT_EQ(t->Time(), c.time) << c.text;
    }
}

TEST(EscapeXml, KeepsEveryTextTextAndThePagePlainAscii) {
    EXPECT_EQ(EscapeXml("93.3 <30> & \"A\" 'b'"), "93.3 &lt;30&gt; &amp; &quot;A&quot; &#39;b&#39;");
    EXPECT_EQ(EscapeXml("\xC2\xB5g/L St\xC3\xA9"), "&#181;g/L St&#233;");
    EXPECT_EQ(EscapeXml("a\x01"
                        "b\x7F"),
              "a b ");                                      // control characters cannot stand in XML
    EXPECT_EQ(EscapeXml("x\xE9y"), "x&#65533;y");           // a Windows-1252 byte is not UTF-8
    EXPECT_EQ(EscapeXml("\xF0\x9F\x8C\x8A"), "&#127754;");  // beyond the basic plane
}

TEST(ArchiveFileStem, NeverLeadsOutOfTheFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0707SL", "0707SL"}, {" 07 07SL ", "07_07SL"}, {"..\\..\\x", ".._.._x"}, {"../../etc", ".._.._etc"},
        {"a/b", "a_b"},       {"..", "cruise"},         {"", "cruise"},           {"C\xC3\xA9", "C__"}};
    for (const auto& [cruise, stem] : cases) EXPECT_EQ(ArchiveFileStem(cruise), stem) << cruise;
    EXPECT_EQ(OdvFileName("../x"), ".._x_odv.txt");
    EXPECT_EQ(CruiseSectionFileName("a/b"), "a_bsection.htm");
}

TEST(StationLabel, IsLineAndStationElseTheCast) {
    CruiseSample s;
    s.procNumber = "012";
    EXPECT_EQ(StationLabel(s), "Cast 012");
    s.line = " 93.3 ";
    EXPECT_EQ(StationLabel(s), "93.3");
    s.station = "70.0";
    EXPECT_EQ(StationLabel(s), "93.3 70.0");
}

TEST(CastsOf, GroupsSamplesByCastInProcessingOrder) {
    std::vector<CruiseSample> samples = TwoStations();
    std::rotate(samples.begin(), samples.begin() + 3, samples.end());  // station 008 first
    samples.push_back(Sample("007", "93.3", "30.0", std::nullopt, std::nullopt, "", 5, 0.3, 0.1));
    samples.back().cast = 2;
    const std::vector<CruiseCast> casts = CastsOf(samples);
    ASSERT_EQ(casts.size(), 3u);
    EXPECT_EQ(casts[0].procNumber, "007");
    EXPECT_EQ(casts[0].samples.size(), 3u);
    EXPECT_EQ(casts[1].cast, 2);
    EXPECT_FALSE(casts[1].latitude);
    EXPECT_EQ(casts[2].procNumber, "008");
    EXPECT_EQ(casts[2].label, "93.3 35.0");
    EXPECT_DOUBLE_EQ(*casts[2].latitude, 32.8120);
}

TEST(GreatCircleKm, MatchesKnownDistances) {
    EXPECT_NEAR(GreatCircleKm(0, 0, 1, 0), 111.195, 0.01);           // a degree of latitude
    EXPECT_NEAR(GreatCircleKm(0, 179.5, 0, -179.5), 111.195, 0.01);  // across the date line
    EXPECT_NEAR(GreatCircleKm(90, 0, -90, 0), 20015.1, 0.5);
    EXPECT_NEAR(GreatCircleKm(32.9003, -117.3927, 32.9003, -117.3927), 0, 1e-9);
}

TEST(AlongTrackKm, AddsTheLegsOnlyWhenEveryCastHasAPosition) {
    std::vector<CruiseSample> samples = {Sample("001", "", "", 0, 0, "", 5, 1, 1),
                                         Sample("002", "", "", 1, 0, "", 5, 1, 1),
                                         Sample("003", "", "", 1, 1, "", 5, 1, 1)};
    const auto km = AlongTrackKm(CastsOf(samples));
    ASSERT_TRUE(km);
    EXPECT_NEAR((*km)[1], 111.195, 0.01);
    EXPECT_NEAR((*km)[2], GreatCircleKm(0, 0, 1, 0) + GreatCircleKm(1, 0, 1, 1), 1e-9);
    samples[1].latitude.reset();
    EXPECT_FALSE(AlongTrackKm(CastsOf(samples)));
    EXPECT_FALSE(AlongTrackKm(CastsOf({samples[0]})));  // one cast: no track
    EXPECT_FALSE(AlongTrackKm(CastsOf({samples[0], Sample("004", "", "", 0, 0, "", 5, 1, 1)})));  // no length
}

TEST(ArchiveSettings, ReadsKeyEqualsValueLines) {
    const ArchiveSettings s = ParseArchiveSettings({
        "# a comment = not a value",
        "Investigators = Jane Smith, John Doe",
        "  contact=jsmith@example.org  ",
        "! also a comment",
        "experiment =",
        "documents = first",
        "documents = report = final.txt",  // the last one stands; "=" may be part of a value
        "unknown = ignored",
        "no equals sign",
    });
    EXPECT_EQ(s.investigators, "Jane Smith, John Doe");
    EXPECT_EQ(s.contact, "jsmith@example.org");
    EXPECT_EQ(s.experiment, "");
    EXPECT_EQ(s.documents, "report = final.txt");
    EXPECT_EQ(s.Value("unknown"), "");
}

TEST(ArchiveSettings, TemplateNamesEveryKeyAndLeavesThemEmpty) {
    const std::vector<std::string> lines = ArchiveSettingsTemplate();
    for (const std::string& key : ArchiveSettingKeys()) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), key + " ="), lines.end()) << key;
        EXPECT_EQ(ParseArchiveSettings(lines).Value(key), "") << key;
    }
}

}  // namespace
}  // namespace tavo::testing
