#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Cp1252.h"

namespace tavo {
namespace {

struct CodeCase {
    std::string cp1252;
    std::string utf8;
};

TEST(Cp1252, ConvertsBothWays) {
    const std::vector<CodeCase> cases = {
        {"plain", "plain"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80 5", "\xE2\x82\xAC 5"},                // euro sign
        {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},  // curly quotes
        {"\xB0"
         "C",
         "\xC2\xB0"
         "C"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("\xE2\x88\x9A"), "?");        // square root sign
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");  // emoji
    EXPECT_EQ(Utf8ToCp1252("a\x80"
                           "b"),
              "a?b");                                 // stray continuation byte
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?");           // cut short
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F"), "?");         // cut short inside four bytes
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");  // undefined byte shows as the replacement sign
}

}  // namespace
}  // namespace tavo
