#include "output/StationProfile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "output_fixture.h"

namespace tavo {
namespace {

RowTexts Row(std::string depth, std::string chla, std::string phaeo, std::string qc = "") {
    RowTexts row;
    row[kColVial] = "21";
    row[kColDepth] = std::move(depth);
    row[kColChla] = std::move(chla);
    row[kColPhaeo] = std::move(phaeo);
    row[kColQc] = std::move(qc);
    return row;
}

std::size_t Occurrences(const std::vector<std::string>& lines, std::string_view part) {
    std::size_t n = 0;
    for (const auto& line : lines)
        for (std::size_t at = line.find(part); at != std::string::npos; at = line.find(part, at + 1)) ++n;
    return n;
}

TEST(ProfileSampleOf, NeedsADepthAndAResult) {
    struct Case {
        RowTexts row;
        bool plotted;
        bool chla;
        bool phaeo;
    };
    const std::vector<Case> cases = {
        {Row("10", "0.123", "0.045"), true, true, true},
        {Row("0", "0.123", "-0.010"), true, true, true},         // the surface, a negative phaeopigment
        {Row("", "0.123", "0.045"), false, false, false},        // no depth
        {Row("deep", "0.123", "0.045"), false, false, false},    // not a depth
        {Row("10", "", ""), false, false, false},                // not read yet
        {Row("10", "-99.000", "-99.000"), false, false, false},  // no result could be computed
        {Row("10", "-99.000", "0.045"), true, false, true},
    };
    for (const Case& c : cases) {
        const auto sample = ProfileSampleOf(c.row);
        ASSERT_EQ(sample.has_value(), c.plotted) << c.row[kColDepth] << " " << c.row[kColChla];
        if (!sample) continue;
        EXPECT_EQ(sample->chla.has_value(), c.chla);
        EXPECT_EQ(sample->phaeo.has_value(), c.phaeo);
    }
}

TEST(StationProfileSvg, OneMarkerPerPigmentAndSampleWithAResult) {
    std::vector<ProfileSample> samples;
    for (const RowTexts& row : {Row("5", "0.210", "0.080"), Row("25", "0.520", "0.110", "*"),
                                Row("50", "-99.000", "0.030"), Row("100", "0.050", "0.020", "***")})
        samples.push_back(*ProfileSampleOf(row));
    const auto svg = StationProfileSvg(samples);
    ASSERT_FALSE(svg.empty());
    EXPECT_TRUE(svg.front().starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(svg.back(), "</svg>");
    EXPECT_EQ(Occurrences(svg, "<circle class=\"chla"), 3u);
    EXPECT_EQ(Occurrences(svg, "<rect class=\"phaeo"), 4u);
    EXPECT_EQ(Occurrences(svg, "class=\"chla flagged\""), 2u);
    EXPECT_EQ(Occurrences(svg, "class=\"phaeo flagged\""), 2u);
    EXPECT_EQ(Occurrences(svg, "Depth (m)"), 1u);
    EXPECT_EQ(Occurrences(svg, "(&#181;g/L)"), 3u);  // the title and both pigments of the legend
}

// Each pigment's markers are joined from the shallowest sample to the deepest, whatever order the
// table holds them in; the legend names both pigments, their unit and a flagged sample, and one
// line says what the flags mean.
TEST(StationProfileSvg, JoinsEachPigmentInDepthOrderAndExplainsTheLegend) {
    std::vector<ProfileSample> samples;
    for (const RowTexts& row : {Row("50", "1.0", "0.5"), Row("10", "2.0", "0.2", "*"), Row("100", "0.5", "")})
        samples.push_back(*ProfileSampleOf(row));
    const std::vector<std::string> svg = StationProfileSvg(samples);
    std::vector<double> chlaDepths;
    for (const std::string& line : svg) {
        if (!line.starts_with("<polyline class=\"chla-line\"")) continue;
        std::string points = line.substr(line.find("points=\"") + 8);
        points = points.substr(0, points.find('"'));
        std::istringstream pairs(points);
        for (std::string pair; pairs >> pair;)
            chlaDepths.push_back(std::stod(pair.substr(pair.find(',') + 1)));
    }
    ASSERT_EQ(chlaDepths.size(), 3u);
    EXPECT_LT(chlaDepths[0], chlaDepths[1]);
    EXPECT_LT(chlaDepths[1], chlaDepths[2]);
    EXPECT_EQ(Occurrences(svg, "<polyline class=\"phaeo-line\""), 1u);  // two samples with phaeo
    EXPECT_EQ(Occurrences(svg, ">Chla (&#181;g/L)<"), 1u);
    EXPECT_EQ(Occurrences(svg, ">Phaeo (&#181;g/L)<"), 1u);
    EXPECT_EQ(Occurrences(svg, ">QC-flagged sample<"), 1u);
    EXPECT_EQ(Occurrences(svg, "QC * to ****: acid ratio outside the band of its depth (to 40 m 1.6-2.0"),
              1u);
}

TEST(StationProfileSvg, DepthGrowsDownwards) {
    const auto svg = StationProfileSvg(
        {*ProfileSampleOf(Row("10", "0.5", "0.1")), *ProfileSampleOf(Row("90", "0.5", "0.1"))});
    std::vector<double> ys;
    for (const auto& line : svg) {
        const auto at = line.find("<circle class=\"chla\" cx=\"");
        if (at == std::string::npos) continue;
        const auto cy = line.find("cy=\"", at);
        ys.push_back(std::stod(line.substr(cy + 4)));
    }
    ASSERT_EQ(ys.size(), 2u);
    EXPECT_LT(ys[0], ys[1]);
}

TEST(StationProfileSvg, TextsInTitlesAreEscaped) {
    RowTexts row = Row("10", "0.5", "0.1", "<b>");
    row[kColVial] = "A&B";
    const auto svg = StationProfileSvg({*ProfileSampleOf(row)});
    EXPECT_EQ(Occurrences(svg, "<b>"), 0u);
    EXPECT_EQ(Occurrences(svg, "Tube A&amp;B, 10 m: chlorophyll-a 0.5, QC &lt;b&gt;"), 1u);
}

TEST(StationProfileSvg, HugeValuesStillGiveNumbers) {
    const auto svg = StationProfileSvg({*ProfileSampleOf(Row("10", std::string(400, '9'), "0.1")),
                                        *ProfileSampleOf(Row(std::string(400, '9'), "0.5", "0.1"))});
    for (const auto& line : svg) {
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
    EXPECT_EQ(Occurrences(svg, "<circle class=\"chla"), 2u);
}

TEST(StationProfileSvg, NoSamplesNoPicture) {
    EXPECT_TRUE(StationProfileSvg({}).empty());
}

}  // namespace
}  // namespace tavo
