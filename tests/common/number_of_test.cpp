#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/NumberOf.h"

namespace tavo {
namespace {

struct NumberCase {
    std::string text;
    double value;
};

// Blanks inside a number are skipped, so a whole configuration line reads its comment's digits
// too: readers cut the value field first.
TEST(NumberOf, TakesTheLeadingNumberOfOddTexts) {
    const std::vector<NumberCase> cases = {
        {"12.5", 12.5},
        {" 1 2.5x", 12.5},
        {"-.5", -0.5},
        {"+", 0},
        {"-", 0},
        {"abc", 0},
        {"1.2.3", 1.2},
        {"", 0},
        {"   ", 0},
        {".", 0},
        {"- 3 . 2 5", -3.25},
        {"+7", 7},
        {"+-7", 0},
        {"7-3", 7},
        {"5.", 5},
        {"0.0010   14 - x", 0.001014},
        {"1,5", 1},
        {"1e3", 1},
        {"\t42\t", 42},
        {"x1", 0},
        {"-0", 0},
        {"0007", 7},
        {"47    33 - Upper", 4733},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumberOf(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberOf, ReadsNumbersTooLargeOrTooSmallToHoldWithoutFailing) {
    EXPECT_GT(NumberOf(std::string(400, '9')), 1e300);
    EXPECT_LT(NumberOf("-" + std::string(400, '9')), -1e300);
    EXPECT_EQ(NumberOf("0." + std::string(400, '0') + "1"), 0.0);
}

struct WholeCase {
    std::string text;
    long value;
};

TEST(WholeNumberOf, RoundsHalvesToTheEvenNeighbour) {
    const std::vector<WholeCase> cases = {
        {"0.5", 0},    {"1.5", 2},  {"2.5", 2}, {"3.5", 4},   {"-2.5", -2}, {"-3.5", -4}, {"2.4999", 2},
        {"2.5001", 3}, {"  9 ", 9}, {"abc", 0}, {"1.2.3", 1}, {"-0.4", 0},  {"57", 57},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumberOf(c.text), c.value) << '"' << c.text << '"';
}

TEST(WholeNumberOf, KeepsHugeValuesInRange) {
    EXPECT_GT(WholeNumberOf(std::string(30, '9')), 1000000000L);
    EXPECT_LT(WholeNumberOf("-" + std::string(30, '9')), -1000000000L);
}

}  // namespace
}  // namespace tavo
