#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DateTime.h"

namespace tavo {
namespace {

struct FormCase {
    DateTime time;
    std::string shortDate;
    std::string longTime;
};

TEST(DateTime, WritesTheUsForms) {
    const std::vector<FormCase> cases = {
        {{2007, 7, 10, 0, 0, 0}, "7/10/2007", "12:00:00 AM"},
        {{2007, 7, 10, 0, 5, 9}, "7/10/2007", "12:05:09 AM"},
        {{2007, 7, 10, 11, 59, 59}, "7/10/2007", "11:59:59 AM"},
        {{2007, 7, 10, 12, 0, 0}, "7/10/2007", "12:00:00 PM"},
        {{2007, 12, 31, 13, 5, 33}, "12/31/2007", "1:05:33 PM"},
        {{2008, 1, 1, 23, 59, 59}, "1/1/2008", "11:59:59 PM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortDate(c.time), c.shortDate);
        EXPECT_EQ(LongTime(c.time), c.longTime);
        EXPECT_EQ(GeneralDate(c.time), c.shortDate + " " + c.longTime);
    }
}

struct ParseCase {
    std::string text;
    DateTime time;
};

TEST(ParseDateTime, ReadsTheAcceptedForms) {
    const DateTime t{2007, 7, 10, 14, 5, 33};
    const std::vector<ParseCase> cases = {
        {"Jul 10 2007 14:05:33", t},
        {"10 Jul 2007 14:05:33", t},
        {"7/10/2007 2:05:33 PM", t},
        {"7/10/2007 14:05:33", t},
        {"2007-07-10 14:05:33", t},
        {"2007-07-10T14:05:33", t},
        {"Jul 10, 2007 14:05:33", t},
        {"  7/10/2007   2:05:33 pm ", t},
        {"7/10/2007 12:00:00 AM", {2007, 7, 10, 0, 0, 0}},
        {"7/10/2007 12:30:00 PM", {2007, 7, 10, 12, 30, 0}},
        {"7/10/2007 12:30 AM", {2007, 7, 10, 0, 30, 0}},
        {"7/10/2007", {2007, 7, 10, 0, 0, 0}},
        {"2/29/2008 1:00 PM", {2008, 2, 29, 13, 0, 0}},
        {"7/10/07 8:00:00 AM", {2007, 7, 10, 8, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseDateTime(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.time) << c.text;
    }
}

TEST(ParseDateTime, RefusesTextsThatAreNoDate) {
    const std::vector<std::string> cases = {
        "",
        "abc",
        "13/1/2007",
        "2/29/2007",
        "7/32/2007 1:00",
        "7/10/2007 25:00:00",
        "7/10/2007 13:00 PM",
        "7/10/2007 0:30 AM",
        "7/10/2007 2:61",
        "7/10/2007 2:05:33 XM",
        "7/10/2007 2:05:33 PM extra",
        "99999999999/1/2007",
        "Jux 10 2007",
    };
    for (const auto& text : cases) EXPECT_FALSE(ParseDateTime(text).has_value()) << text;
}

TEST(DateTime, AddsAcrossDaysMonthsAndYears) {
    EXPECT_EQ(AddHours({2007, 12, 31, 23, 30, 0}, 1), (DateTime{2008, 1, 1, 0, 30, 0}));
    EXPECT_EQ(AddHours({2008, 3, 1, 0, 30, 0}, -1), (DateTime{2008, 2, 29, 23, 30, 0}));
    EXPECT_EQ(AddSeconds({2007, 7, 10, 8, 0, 0}, 3), (DateTime{2007, 7, 10, 8, 0, 3}));
    const DateTime t{2007, 7, 10, 14, 5, 33};
    EXPECT_EQ(FromSecondsSinceEpoch(SecondsSinceEpoch(t)), t);
    EXPECT_EQ(SecondsSinceEpoch({1970, 1, 1, 0, 0, 0}), 0);
}

}  // namespace
}  // namespace tavo
