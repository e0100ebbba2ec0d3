#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Text.h"

namespace tavo {
namespace {

struct PadCase {
    std::string text;
    int width;
    std::string side;
    std::string fill;
    std::string expected;
};

TEST(PadText, PadsOnEitherSideAndNeverShortens) {
    const std::vector<PadCase> cases = {
        {"TQ", 3, "L", "S", " TQ"},      {"TQ", 3, "l", "S", " TQ"},
        {"TQ", 5, "R", "S", "TQ   "},    {"TQ", 5, "r", " ", "TQ   "},
        {"7", 3, "L", "0", "007"},       {"7", 3, "R", "0", "700"},
        {"007", 3, "L", "0", "007"},     {"12345", 3, "L", "S", "12345"},
        {"12345", 3, "R", "0", "12345"}, {"", 4, "R", "S", "    "},
        {"", 2, "L", "0", "00"},         {"abc", 0, "L", "S", "abc"},
        {"abc", -2, "R", "S", "abc"},    {"93.3 26.7", 30, "R", "S", "93.3 26.7                     "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadText(c.text, c.width, c.side, c.fill), c.expected)
            << '"' << c.text << "\" " << c.width << ' ' << c.side << ' ' << c.fill;
}

struct SplitCase {
    std::string text;
    std::string before;
    std::string after;
};

TEST(SplitAtFirstSpace, SplitsAtTheFirstBlankOnly) {
    const std::vector<SplitCase> cases = {
        {"7/10/2007 2:05:33 PM", "7/10/2007", "2:05:33 PM"},
        {"7/10/2007", "7/10/2007", ""},
        {" 2:05", "", "2:05"},
        {"a  b", "a", " b"},
        {"", "", ""},
        {"a ", "a", ""},
    };
    for (const auto& c : cases) {
        const auto [before, after] = SplitAtFirstSpace(c.text);
        EXPECT_EQ(before, c.before) << '"' << c.text << '"';
        EXPECT_EQ(after, c.after) << '"' << c.text << '"';
    }
}

TEST(Text, TrimAndCutHelpers) {
    EXPECT_EQ(Trim("  Sea Lark \t\r\n"), "Sea Lark");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Left("abc", 10), "abc");
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 5), "ab");
    EXPECT_EQ(Upper("Chl007.csv"), "CHL007.CSV");
    EXPECT_EQ(SplitWords("  TQA PMV\tRXB  "), (std::vector<std::string>{"TQA", "PMV", "RXB"}));
    EXPECT_EQ(ReplaceAll("0707SL 0707", "0707", "0801"), "0801SL 0801");
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
}

TEST(Text, ControlCharactersAreFoundAndBlanked) {
    const struct {
        std::string text;
        bool control;
        std::string blanked;
    } cases[] = {
        {"Sea Lark", false, "Sea Lark"},
        {"Sea\r\nLark", true, "Sea  Lark"},
        {"TQA\nPMV", true, "TQA PMV"},
        {"a\tb", true, "a b"},
        {std::string("esc\x1b[2J form\x0c end\x7f"), true, "esc [2J form  end "},
        {std::string("nul\0byte", 8), true, "nul byte"},
        {"\xe9t\xe9 \x80 \xa0", false, "\xe9t\xe9 \x80 \xa0"},  // Windows-1252 letters and signs stay
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasControlCharacter(c.text), c.control) << c.blanked;
        EXPECT_EQ(BlankControlCharacters(c.text), c.blanked);
    }
}

}  // namespace
}  // namespace tavo
