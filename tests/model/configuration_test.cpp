#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigurationTemplate.h"
#include "common/Text.h"
#include "model/Configuration.h"

namespace tavo {
namespace {

Configuration Template() {
    Configuration c;
    c.lines = ConfigurationTemplate();
    return c;
}

struct ValueCase {
    int line;
    int width;
    std::string expected;
};

TEST(ConfigValue, ReadsTheTrimmedLeadingCharacters) {
    const Configuration c = Template();
    const std::vector<ValueCase> cases = {
        {0, 10, "0707SL"},
        {2, 30, "TQA PMV RXB WHN GKY ZL FE"},
        {3, 30, "Q:\\quarn\\2007\\0707\\chl\\"},
        {21, 10, "1"},
        {22, 10, "93.3 .7"},
        {26, 20, ""},
        {33, 6, "47"},
        {36, 10, "01"},
        {40, 30, ""},
        {0, 3, "070"},
        {0, 200, "0707SL                             00 - Cruise"},
        {-1, 30, ""},
        {41, 30, ""},
        {0, 0, ""},
    };
    for (const auto& v : cases)
        EXPECT_EQ(ConfigValue(c, v.line, v.width), v.expected) << v.line << "," << v.width;
}

TEST(ConfigValue, ANineDigitLimitReadsAsItsFirstSixDigits) {
    Configuration c = Template();
    c.lines[33] = "123456789                          33 - Upper fluorometer limit";
    EXPECT_EQ(ConfigValue(c, 33, 6), "123456");
}

struct SetCase {
    int line;
    std::string text;
    int width;
    std::string side;
    std::string expected;  // the whole line afterwards
};

TEST(SetConfigValue, ReplacesTheValueFieldAndKeepsTheComment) {
    const Configuration original = Template();
    const std::string comment22 = "22 - Sta       (importable from hdr file, if available)";
    const std::vector<SetCase> cases = {
        {22, "93.3 26.7", 30, "R", "93.3 26.7" + std::string(21, ' ') + "     " + comment22},
        {27, "TQ", 3, "L", " TQ" + std::string(32, ' ') + "27 - Last analyst"},
        {28, "57", 3, "L", " 57" + std::string(32, ' ') + "28 - Tube count (incremented from last tube)"},
        {21, "012", 3, "", "012" + std::string(32, ' ') + "21 - Proc #    (required for importing sta info)"},
        {17, "AVE", 3, "",
         "AVE" + std::string(32, ' ') + "17 - Default Blank Values to save in data file (Current or Ave)"},
        {21, "013", 19, "R",
         "013" + std::string(32, ' ') + "21 - Proc #    (required for importing sta info)"},
        {0, std::string(40, 'x'), 34, "R", std::string(40, 'x') + " 00 - Cruise"},
    };
    for (const auto& s : cases) {
        Configuration c = original;
        ASSERT_TRUE(SetConfigValue(c, s.line, s.text, s.width, s.side));
        EXPECT_EQ(c.lines[static_cast<std::size_t>(s.line)], s.expected) << s.line << " " << s.text;
    }
}

TEST(SetConfigValue, TheCommentStillStartsAtCharacter36) {
    Configuration c = Template();
    SetConfigValue(c, 22, "93.3 26.7", 30, "R");
    EXPECT_EQ(c.lines[22].substr(35, 4), "22 -");
    EXPECT_EQ(ConfigValue(c, 22, 30), "93.3 26.7");
    SetConfigValue(c, 27, "TQ", 3, "L");
    EXPECT_EQ(ConfigValue(c, 27, 10), "TQ");
}

TEST(SetConfigValue, AShorterRunDateLeavesNothingOfTheOldOne) {
    Configuration c = Template();
    SetConfigValue(c, 26, "12/31/2007 11:59:59 PM", 30, "R");
    SetConfigValue(c, 26, "1/2/2008 1:05:00 AM", 30, "R");
    EXPECT_EQ(ConfigValue(c, 26, 30), "1/2/2008 1:05:00 AM");
    EXPECT_EQ(c.lines[26], "1/2/2008 1:05:00 AM" + std::string(16, ' ') + "26 - Run Date (Last Sample)");
}

TEST(SetConfigValue, AHandEditedLineShorterThanTheFieldBecomesThePaddedValueAlone) {
    Configuration c = Template();
    c.lines[22] = "93.3 .7";
    SetConfigValue(c, 22, "80.0 60.0", 30, "R");
    EXPECT_EQ(c.lines[22], "80.0 60.0" + std::string(21, ' '));
    c.lines[27] = "";
    SetConfigValue(c, 27, "TQ", 3, "L");
    EXPECT_EQ(c.lines[27], " TQ");
    c.lines[28] = "12345";  // longer than the field, shorter than the template: none of it stays
    SetConfigValue(c, 28, "7", 3, "L");
    EXPECT_EQ(c.lines[28], "  7  ");
}

// The tube count outgrows its three characters during a long cruise.
TEST(SetConfigValue, AValueLongerThanItsFieldIsWrittenWholeAndLeavesNothingBehind) {
    const std::string comment28 = "28 - Tube count (incremented from last tube)";
    Configuration c = Template();
    for (const char* tube : {"998", "1005", "1017", "999", "57"}) {
        SetConfigValue(c, 28, tube, 3, "L");
        EXPECT_EQ(Trim(c.lines[28].substr(0, 35)), tube);
        EXPECT_EQ(c.lines[28].substr(35), comment28) << tube;
        EXPECT_EQ(ConfigValue(c, 28, 10), tube);
    }
    struct Held {
        int line;
        std::string before;  // a longer value than the one written, as an earlier program left it
        std::string text;
        int width;
        std::string side;
        std::string expected;
    };
    const std::string comment3 = "03 - data output path";
    const std::vector<Held> cases = {
        {28, "10197" + std::string(31, ' ') + comment28, "1031", 3, "L",
         "1031" + std::string(31, ' ') + comment28},
        {28, "10197" + std::string(31, ' ') + comment28, "64", 3, "L", " 64" + std::string(32, ' ') + comment28},
        {3, "/mnt/shipshare/cruise/0707SL/chl/x/ " + comment3, "/data/chl/", 34, "R",
         "/data/chl/" + std::string(25, ' ') + comment3},
        {17, "AVErent" + std::string(28, ' ') + "17 - Default", "Current", 34, "R",
         "Current" + std::string(28, ' ') + "17 - Default"},
    };
    for (const Held& h : cases) {
        c.lines[static_cast<std::size_t>(h.line)] = h.before;
        SetConfigValue(c, h.line, h.text, h.width, h.side);
        EXPECT_EQ(c.lines[static_cast<std::size_t>(h.line)], h.expected) << h.before << " <- " << h.text;
    }
}

TEST(SetConfigValue, AnIndexOutsideTheFileIsRefused) {
    Configuration c = Template();
    const Configuration before = c;
    EXPECT_FALSE(SetConfigValue(c, -1, "x", 3, "R"));
    EXPECT_FALSE(SetConfigValue(c, 41, "x", 3, "R"));
    EXPECT_EQ(c.lines, before.lines);
}

}  // namespace
}  // namespace tavo
