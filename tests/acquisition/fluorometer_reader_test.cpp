#include <gtest/gtest.h>

#include "acquisition/FluorometerReader.h"
#include "acquisition/ReadingLoop.h"
#include "acquisition/StripChart.h"
#include "acquisition/run_fixture.h"

namespace tavo {
namespace {

TEST(RawValueOf, TakesTheNumberInTheSevenCharactersAfterTheFirstEquals) {
    const struct {
        const char* buffer;
        float value;
    } cases[] = {
        {"S1 RAW)= 12.34567\r\n", 12.345f},  // the blank and six characters of the number
        {"RAW) =  1.234\r\n", 1.234f},
        {"RAW)=0.5 = 7", 0.5f},
        {"0.75 RAW)", 0.75f},  // no "=": from the start
        {"RAW)=\r\n", 0.0f},
        {"RAW)=abc", 0.0f},
        {"RAW)= -0.0123", -0.012f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(RawValueOf(c.buffer), c.value) << c.buffer;
}

TEST(ReadingEnd, IsWhereTheReaderHasAllItTakes) {
    constexpr std::size_t kNotYet = std::string_view::npos;
    const struct {
        const char* text;  // as it has arrived so far
        std::size_t end;
        const char* rest;  // what may still come on the same line
    } cases[] = {
        {"\r\nRAW) =  1.234", 15, " ug/l\r\n"},  // the line break first: nothing else will end it
        {"RAW) =  1.234\r\n", 13, ""},
        {"RAW) =  1.23", kNotYet, "4\r\n"},
        {"RAW) = 1.2\r", 10, ""},  // a line break ends the value early
        {"S1 RAW)= 12.34567", 15, "\r\n"},
        {"N=12 RAW", kNotYet, ") =  1.234\r\n"},
        {"N=12 RAW) =  1.234", 9, "\r\n"},   // the first "=" counts, and the marker must be in
        {"0.75 RAW)", kNotYet, "\r\n"},      // without "=" only the line end tells
        {"RAW  =  1.234", kNotYet, "\r\n"},  // no marker
        {"RAW)=", kNotYet, "\r\n"},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(ReadingEnd(text), c.end) << text;
        if (c.end == kNotYet) continue;
        const std::string whole = text + c.rest;
        EXPECT_FLOAT_EQ(RawValueOf(text.substr(0, c.end)), RawValueOf(whole)) << text;
    }
}

TEST(ChartValueOf, ScalesIntoTheUnitBand) {
    const float cases[][2] = {{0.8f, 0.8f},        {1.0f, 1.0f},  {5.0f, 0.5f},        {10.0f, 1.0f},
                              {15.0f, 0.75f},      {20.0f, 1.0f}, {25.0f, 25.0f / 30}, {30.0f, 1.0f},
                              {35.0f, 35.0f / 40}, {-0.1f, -0.1f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ChartValueOf(c[0]), c[1]) << c[0];
}

TEST(StatisticsOf, UsesTheSampleDeviationOfTheRing) {
    const RingStatistics same = StatisticsOf(std::vector<float>(10, 0.123f));
    EXPECT_FLOAT_EQ(same.mean, 0.123f);
    EXPECT_EQ(Format(same.sd, fmt::kDeviation), "0.0000");
    const RingStatistics spread = StatisticsOf({1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_FLOAT_EQ(spread.mean, 2.5f);
    EXPECT_DOUBLE_EQ(spread.sd, std::sqrt(5.0 / 3.0));
}

class ReaderTest : public test::RunFixture {
protected:
    void SetUp() override {
        AutoreadBox(program).checked = false;
        ASSERT_TRUE(OpenFluorometerPort(program));
        Step() = "Reading Begin Blank";
        ResetReadings(program);
        RunReadingLoop(program);
    }
};

TEST_F(ReaderTest, ShowsTheMeanFromTheTenthReadingOn) {
    for (int i = 1; i <= 9; ++i) Read(0.0100 + 0.0002 * i);
    EXPECT_EQ(Box("txtReading").text, "0.000");
    EXPECT_EQ(Box("txtRead", 0).text, "");
    EXPECT_EQ(Box("txtStats", 2).text, "");
    EXPECT_FLOAT_EQ(program.reader.RunningMean, 0.0f);
    Read(0.0120);
    EXPECT_EQ(Box("txtReading").text, "0.0111");
    EXPECT_EQ(Box("txtStats", 2).text, "0.0006");
    EXPECT_EQ(Box("txtStats", 1).text, "0.012");
    EXPECT_EQ(Box("txtStats", 0).text, "10");
    EXPECT_EQ(Box("txtRead", 0).text, "0.010");
    EXPECT_EQ(Box("txtRead", 9).text, "0.012");
    EXPECT_EQ(Box("txtMean", 1).text, "0.0111");
    EXPECT_EQ(program.reader.LastRawText, "0.012");
    EXPECT_EQ(Box("txtReading").foreground, (Rgb{0, 0, 0}));
}

// The ring is full once it holds ten readings, whatever they read: an instrument zeroed on its
// blank reads 0.000 and its blank is offered for saving all the same.
TEST_F(ReaderTest, ReadingsOfZeroFillTheRingLikeAnyOther) {
    const struct {
        double last;
        const char* average;
    } cases[] = {{0.0, "0.0000"}, {0.001, "0.0001"}};
    for (const auto& c : cases) {
        Step() = "Reading Begin Blank";
        ResetReadings(program);
        RunReadingLoop(program);
        for (int i = 1; i <= 9; ++i) Read(0.0);
        EXPECT_EQ(Box("txtReading").text, "0.000") << c.last;
        EXPECT_EQ(Step(), "Reading Begin Blank") << c.last;
        Read(c.last);
        EXPECT_EQ(Box("txtReading").text, c.average) << c.last;
        EXPECT_EQ(Box("txtStats", 2).text, c.last == 0.0 ? "0.0000" : "0.0003") << c.last;
        EXPECT_EQ(Box("txtRead", 9).text, c.last == 0.0 ? "0.000" : "0.001") << c.last;
        EXPECT_EQ(Step(), "Save &Blank") << c.last;
    }
}

TEST_F(ReaderTest, KeepsTextWithoutTheMarkerUntilTheReadingArrives) {
    host.incoming = "S1 RA";
    RunPass(program);
    EXPECT_EQ(program.reader.ReadCount, 0);
    host.incoming = "W)= 0.4321\r\nS1 RAW)= 9.9999\r\n";  // the second reading goes with the buffer
    RunPass(program);
    EXPECT_EQ(Box("Text1").text, " RAW)= 0.4321\r\nS1 RAW)= 9.9999\r\n");
    EXPECT_EQ(program.reader.LastRawText, "0.432");
    EXPECT_EQ(program.reader.ReadCount, 1);
    EXPECT_TRUE(program.reader.receiveBuffer.empty());
}

TEST_F(ReaderTest, BoundsTheBufferWhenTheMarkerNeverComes) {
    host.incoming = std::string(5000, 'x');
    RunPass(program);
    host.incoming = "yz";
    RunPass(program);
    EXPECT_EQ(program.reader.receiveBuffer.size(), kReceiveBufferLimit);
    EXPECT_EQ(program.reader.receiveBuffer.substr(kReceiveBufferLimit - 3), "xyz");
}

TEST_F(ReaderTest, CountsOnlyInReadingAndSaveSteps) {
    Read(0.5, 3);
    EXPECT_EQ(program.reader.ReadCount, 3);
    Step() = "Acidify";
    Read(0.6, 2);
    EXPECT_EQ(program.reader.ReadCount, 3);
    EXPECT_EQ(program.reader.RingIndex, 5);
    EXPECT_FLOAT_EQ(ChartOf(program).Values()[4], 0.6f);
}

TEST_F(ReaderTest, StopsCountingAt32767) {
    program.reader.ReadCount = 32766;
    Read(0.5, 2);
    EXPECT_EQ(program.reader.ReadCount, 32767);
}

TEST_F(ReaderTest, FillsTheTenReadMeansAndScrollsAfterTheTwentieth) {
    Read(0.5, 10);
    program.reader.ReadCount = 19;
    Read(0.6);
    EXPECT_EQ(Box("txtMean", 2).text, Box("txtReading").text);
    for (int k = 1; k <= 20; ++k) Box("txtMean", k).text = "m" + std::to_string(k);
    program.reader.ReadCount = 209;
    Read(0.6);
    EXPECT_EQ(Box("txtMean", 1).text, "m2");
    EXPECT_EQ(Box("txtMean", 19).text, "m20");
    EXPECT_EQ(Box("txtMean", 20).text, Box("txtReading").text);
}

TEST_F(ReaderTest, ShowsTwentySlotsInTheTenRawBoxes) {
    program.reader.ReadsToAverage = 20;
    RunReadingLoop(program);
    for (int i = 0; i < 20; ++i) Read(i < 10 ? 1.0 : 2.0);
    EXPECT_EQ(Box("txtRead", 0).text, "2.000");  // slot 10 is shown over slot 0
    EXPECT_EQ(Box("txtReading").text, "1.5000");
}

TEST_F(ReaderTest, WarnsOfAnOffscaleReadingAfterTenCountedReads) {
    const struct {
        const char* limit;
        bool labRun;
        short readCount;
        bool warned;
    } cases[] = {
        {"47", false, 10, true},   // the reading makes it 11
        {"47", false, 9, false},   // 10
        {"40", false, 10, false},  // a limit of 40 or less warns never
        {"47", true, 10, false},
    };
    for (const auto& c : cases) {
        SetConfig(33, c.limit);
        RunReadingLoop(program);
        program.run.LabOrCalRun = c.labRun;
        program.reader.ReadCount = c.readCount;
        host.messages.clear();
        Read(48.0);
        ASSERT_EQ(host.messages.size(), c.warned ? 1u : 0u) << c.limit << " " << c.readCount;
        if (!c.warned) continue;
        EXPECT_EQ(host.messages[0].text, "Reading is offscale!  Dilute the sample 50% then press OK");
        EXPECT_EQ(host.messages[0].title, "Dilute the sample! Offscale!");
        EXPECT_EQ(host.messages[0].icon, Icon::Error);
        EXPECT_FLOAT_EQ(
            program.reader.ReadingRing[static_cast<std::size_t>(program.reader.RingIndex + 9) % 10], 48.0f);
    }
}

TEST_F(ReaderTest, ResetReadingsLeavesTheStatisticsBoxes) {
    Read(0.5, 10);
    ResetReadings(program);
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_EQ(program.reader.RingIndex, 0);
    EXPECT_EQ(Box("txtRead", 3).text, "");
    EXPECT_EQ(Box("txtMean", 1).text, "");
    EXPECT_EQ(Box("txtStats", 2).text, "0.0000");
    EXPECT_FLOAT_EQ(program.reader.RunningMean, 0.5f);
    FlushArr(program);
    EXPECT_EQ(Box("txtStats", 0).text, "");
    EXPECT_EQ(Box("txtStats", 2).text, "");
    EXPECT_EQ(Box("txtReading").text, "0.5000");
}

TEST_F(ReaderTest, BringsTheRingLengthInto2To20AndSaysSoOncePerCount) {
    const int cases[][2] = {{1, 2}, {1, 2}, {0, 2}, {25, 20}, {20, 20}};
    for (const auto& c : cases) {
        program.reader.ReadsToAverage = c[0];
        RunReadingLoop(program);
        EXPECT_EQ(program.reader.ReadingRing.size(), static_cast<std::size_t>(c[1])) << c[0];
    }
    ASSERT_EQ(host.messages.size(), 3u);  // 1 once, 0, 25
    EXPECT_EQ(host.messages[0].text,
              "Number of Reads to average (configuration line 13) is 1; from 2 to 20 reads can be averaged, "
              "so 2 are.");
    EXPECT_EQ(host.messages[2].text,
              "Number of Reads to average (configuration line 13) is 25; from 2 to 20 reads can be averaged, "
              "so 20 are.");
}

TEST_F(ReaderTest, AveragesTwoReadsWhenTheCountIsBelowTwo) {
    program.reader.ReadsToAverage = 1;
    RunReadingLoop(program);
    Read(0.4);
    EXPECT_EQ(Box("txtReading").text, "0.000");
    Read(0.6);
    EXPECT_EQ(Box("txtReading").text, "0.5000");
    EXPECT_EQ(Box("txtStats", 2).text, "0.1414");
    EXPECT_EQ(Box("txtMean", 1).text, "0.5000");
}

TEST_F(ReaderTest, SetsTheInstructionsOfTheStepBeingRead) {
    const struct {
        const char* step;
        const char* instruction;
    } cases[] = {
        {"Reading Low Standard", "Reading and averaging low standard signal..."},
        {"Reading High Standard", "Reading and averaging high standard signal..."},
        {"Reading Station Sample", "Reading and averaging initial sample signal..."},
        {"Reading 3-1", "Reading and averaging 3-1..."},
        {"Reading 2-5", "Reading and averaging 2-5..."},
    };
    for (const auto& c : cases) {
        Step() = c.step;
        RunPass(program);
        EXPECT_EQ(Instructions(program).text, c.instruction) << c.step;
    }
    EXPECT_EQ(Command1(program).toolTip, "Wait for minimum number of reads");
}

}  // namespace
}  // namespace tavo
