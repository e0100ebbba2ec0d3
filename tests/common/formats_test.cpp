#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "common/Formats.h"

namespace tavo {
namespace {

struct FormatCase {
    double value;
    std::string_view pattern;
    std::string expected;
};

TEST(Format, FixedFormatsRoundHalvesAwayFromZero) {
    const std::vector<FormatCase> cases = {
        {1.2345, fmt::kRaw, "1.235"},
        {1.2344, fmt::kRaw, "1.234"},
        {0, fmt::kRaw, "0.000"},
        {-99, fmt::kRaw, "-99.000"},
        {12.5, fmt::kRaw, "12.500"},
        {0.0005, fmt::kRaw, "0.001"},
        {-0.0005, fmt::kRaw, "-0.001"},
        {-0.0004, fmt::kRaw, "0.000"},
        {0.00125, fmt::kAverage, "0.0013"},
        {0.00135, fmt::kAverage, "0.0014"},
        {9.99995, fmt::kAverage, "10.0000"},
        {1.5, fmt::kAverage, "1.5000"},
        {0.00005, fmt::kDeviation, "0.0001"},
        {0.123449, fmt::kDeviation, "0.1234"},
        {123.4565, fmt::kPigment, "123.457"},
        {1234.5, fmt::kPigment, "1234.500"},
        {2.005, fmt::kAcidRatio, "2.01"},
        {1.995, fmt::kAcidRatio, "2.00"},
        {0.125, fmt::kAcidRatio, "0.13"},
        {2.5, fmt::kCounter, "3"},
        {-2.5, fmt::kCounter, "-3"},
        {3.5, fmt::kCounter, "4"},
        {0.4, fmt::kCounter, "0"},
        {1234567, fmt::kCounter, "1234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " as " << c.pattern;
}

TEST(Format, AFloatRoundsAsTheDecimalItShows) {
    // 0.00125f holds 0.0012499999..., which must still round up.
    EXPECT_EQ(Format(0.00125f, fmt::kAverage), "0.0013");
    EXPECT_EQ(Format(2.5f, fmt::kCounter), "3");
    EXPECT_EQ(Format(-2.5f, fmt::kCounter), "-3");
    EXPECT_EQ(Format(1.0005f, fmt::kRaw), "1.001");
    EXPECT_EQ(Format(0.015f, fmt::kAcidRatio), "0.02");
}

TEST(Format, ValuesThatAreNoNumberOrHugeDoNotBreakTheText) {
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), fmt::kRaw), "0.000");
    EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), fmt::kAverage), "0.0000");
    EXPECT_EQ(Format(1e300, fmt::kCounter).size(), 301u);
}

TEST(FormatGeneral, GivesTheShortestText) {
    EXPECT_EQ(FormatGeneral(0.01f), "0.01");
    EXPECT_EQ(FormatGeneral(47.0f), "47");
    EXPECT_EQ(FormatGeneral(-1.5f), "-1.5");
    // Small criteria and large limits stay plain decimals.
    EXPECT_EQ(FormatGeneral(0.0005f), "0.0005");
    EXPECT_EQ(FormatGeneral(0.0001f), "0.0001");
    EXPECT_EQ(FormatGeneral(100000.0f), "100000");
}

}  // namespace
}  // namespace tavo
