#include <gtest/gtest.h>

#include <vector>

#include "platform/LineAssembler.h"

namespace tavo {
namespace {

TEST(LineAssembler, HandsOverTextUpToTheLastLineBreakAndKeepsTheBreakForNextTime) {
    LineAssembler lines;
    lines.Append("RAW) = 1.234\r\n", 0);
    EXPECT_EQ(lines.Take(0), "RAW) = 1.234");
    lines.Append("RAW) = 1.235\r\n", 1000);
    EXPECT_EQ(lines.Take(1000), "\r\nRAW) = 1.235");
    EXPECT_EQ(lines.Ready(5000), 0u) << "a line break alone is not text to hand over";
}

TEST(LineAssembler, AReadingSplitAcrossTwoReadsArrivesWhole) {
    LineAssembler lines;
    lines.Append("\r\nRAW) = 1.2", 0);
    EXPECT_EQ(lines.Ready(10), 0u);
    lines.Append("34\r\n", 20);
    EXPECT_EQ(lines.Take(20), "\r\nRAW) = 1.234");
}

TEST(LineAssembler, AnUnterminatedLineIsHandedOverAfterAQuietSpell) {
    LineAssembler lines;
    lines.Append("\r\nRAW) = 1.234", 0);
    EXPECT_TRUE(lines.HasTail());
    EXPECT_EQ(lines.DueMs(), LineAssembler::kQuietMs);
    EXPECT_EQ(lines.Ready(LineAssembler::kQuietMs - 1), 0u);
    EXPECT_EQ(lines.Take(LineAssembler::kQuietMs), "\r\nRAW) = 1.234");
    EXPECT_FALSE(lines.HasTail());
}

TEST(LineAssembler, AReadingGoesAsSoonAsTheReaderHasItsValueWhereverTheLineBreakIs) {
    const struct {
        std::vector<const char*> arrivals;    // one read of the port each
        std::vector<const char*> handedOver;  // after each arrival
    } cases[] = {
        {{"\r\nRAW) =  1.234", "\r\nRAW) =  1.235"}, {"\r\nRAW) =  1.234", "\r\nRAW) =  1.235"}},
        {{"RAW) =  1.234\r\n", "RAW) =  1.235\r\n"}, {"RAW) =  1.234", "\r\nRAW) =  1.235"}},
        {{"RAW) =  1.23", "4", "\r\n"}, {"", "RAW) =  1.234", ""}},  // before its line end
        {{"\r\nRAW) =", "  1.2", "34"}, {"", "", "\r\nRAW) =  1.234"}},
        // What follows the value on its line is dropped, as the reader drops it with the reading.
        {{"RAW)= 12.34567 ug", "/l GAIN=10\r\nRAW) =  1.235\r\n"}, {"RAW)= 12.345", "\r\nRAW) =  1.235"}},
        // An instrument without line breaks: each reading on its own.
        {{"RAW) =  1.234RAW) =  1.235"}, {"RAW) =  1.234"}},
    };
    for (const auto& c : cases) {
        LineAssembler lines;
        for (std::size_t i = 0; i < c.arrivals.size(); ++i) {
            lines.Append(c.arrivals[i], static_cast<long long>(i));
            EXPECT_EQ(lines.Take(static_cast<long long>(i)), c.handedOver[i]) << c.arrivals[0] << " #" << i;
        }
    }
    LineAssembler lines;
    lines.Append("RAW) =  1.234RAW) =  1.235", 0);
    EXPECT_EQ(lines.Take(0), "RAW) =  1.234");
    EXPECT_EQ(lines.Take(0), "RAW) =  1.235") << "the second is ready at once too";
}

TEST(LineAssembler, LineBreaksOfEveryKindEndALine) {
    struct Case {
        const char* text;
        const char* ready;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb"},  // several lines at once, the last break kept
        {"a\n", "a"},
        {"a\r", "a"},     // the LF may still come
        {"a\r\nb", "a"},  // b waits for its end
    };
    for (const Case& c : cases) {
        LineAssembler lines;
        lines.Append(c.text, 0);
        EXPECT_EQ(lines.Take(0), c.ready) << c.text;
    }
}

TEST(LineAssembler, ACrLfSplitBetweenReadsIsOneLineBreak) {
    LineAssembler lines;
    lines.Append("RAW) = 1.234\r", 0);
    EXPECT_EQ(lines.Take(0), "RAW) = 1.234");
    lines.Append("\n", 5);
    EXPECT_EQ(lines.Ready(1000), 0u);
    lines.Append("RAW) = 2.000\r\n", 1000);
    EXPECT_EQ(lines.Take(1000), "\r\nRAW) = 2.000");
}

TEST(LineAssembler, TextThatNeverEndsItsLineIsHandedOverOnceItGrowsLong) {
    LineAssembler lines;
    lines.Append(std::string(LineAssembler::kMaxTail, 'x'), 0);
    EXPECT_EQ(lines.Ready(0), LineAssembler::kMaxTail);
}

TEST(LineAssembler, TextNobodyTakesKeepsItsNewestWholeLines) {
    LineAssembler lines;
    const std::string reading = "\r\nRAW) =  1.234";  // 15 characters
    for (int i = 0; i < 1000; ++i) lines.Append(reading, i);
    lines.Append("\r\nRAW) =  9.999\r\n", 1000);
    const std::string held = lines.Take(1000);
    EXPECT_LE(held.size(), LineAssembler::kMaxHeld);
    EXPECT_EQ(held.substr(0, reading.size()), reading) << "cut at a line break";
    EXPECT_EQ(held.substr(held.size() - reading.size()), "\r\nRAW) =  9.999");
}

}  // namespace
}  // namespace tavo
