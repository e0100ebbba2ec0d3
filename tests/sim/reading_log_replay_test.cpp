// Reading a recorded reading log for the replay: which lines carry readings, when each goes out,
// and which files are refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/ReadingLogReplay.h"

namespace tavo::sim {
namespace {

constexpr const char* kHeader =
    "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10";

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

struct Expected {
    double atSeconds;
    std::string raw;
    int line;
};

void ExpectReadings(const ReplayParse& parsed, const std::vector<Expected>& expected) {
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.log.readings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ReplayReading& got = parsed.log.readings[i];
        EXPECT_DOUBLE_EQ(got.atSeconds, expected[i].atSeconds) << "reading " << i;
        EXPECT_EQ(got.raw, expected[i].raw) << "reading " << i;
        EXPECT_EQ(got.line, expected[i].line) << "reading " << i;
    }
}

TEST(ReadingLogReplay, TakesTheRawReadingOfEveryTimerLineAndPassesOverRecords) {
    const std::string log = Lines({
        kHeader,
        "007,07,&Start,7/10/2007,2:05:30 PM,,,,,,,,,",  // no reading yet: only its time counts
        "007,07,Reading Begin Blank,7/10/2007,2:05:31 PM,0.005,0.000,,,,,,,0.005",
        "007,07,Save Rb,7/10/2007,2:05:32 PM,,,0.675,0.6748,,,,,0.675",
        "007,07,Acidify,7/10/2007,2:05:33 PM,,,,,0.512,0.6011,,,0.512",
        "007,07,Reading Ra,7/10/2007,2:05:34 PM,,,,,,,-0.364,0.3641,-0.364",
        "2,07,100,138,8,,,0.6748,0.3641,,,,",     // the sample's record line
        "2,07,100,138,8,,,0.6748,0.3641,,,,,**",  // as the backup copy has it
        "2,08,50,138,8,,,-99.000,-99.000,*",      // a skipped sample in the backup copy
        "007,08,Load Next Sample,7/10/2007,2:05:35 PM,12.345,0.3641,,,,,,,12.345",
        "",
    });
    const ReplayParse parsed = ParseReadingLog(log, "chl007.csv");
    ExpectReadings(parsed,
                   {{1, "0.005", 3}, {2, "0.675", 4}, {3, "0.512", 5}, {4, "-0.364", 6}, {5, "12.345", 10}});
    EXPECT_DOUBLE_EQ(parsed.log.lengthSeconds, 5);
}

TEST(ReadingLogReplay, PacesByTheStamps) {
    struct Case {
        const char* what;
        std::vector<std::string> stamps;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"two ticks a second share it",
         {"11:59:58 PM", "11:59:58 PM", "11:59:59 PM", "11:59:59 PM"},
         {0, 0.5, 1, 1.5}},
        {"a pause after a save is kept", {"1:00:00 AM", "1:00:01 AM", "1:00:05 AM"}, {0, 1, 5}},
        {"a clock set back shares the second before",
         {"1:00:10 AM", "1:00:04 AM", "1:00:11 AM"},
         {0, 0.5, 1}},
        {"a 24-hour time", {"13:00:00", "13:00:02"}, {0, 2}},
        {"noon and midnight", {"12:00:00 AM", "12:00:00 PM"}, {0, 43200}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (const auto& stamp : c.stamps)
            lines.push_back("007,07,Read Blank,7/10/2007," + stamp + ",0.005,,,,,,,,0.005");
        const ReplayParse parsed = ParseReadingLog(Lines(lines), "chl007.csv");
        ASSERT_TRUE(parsed.ok) << c.what << ": " << parsed.error;
        std::vector<double> got;
        for (const auto& reading : parsed.log.readings) got.push_back(reading.atSeconds);
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // A station read across midnight goes on the next day's stamps.
    const ReplayParse night =
        ParseReadingLog(Lines({"007,07,Read Blank,7/10/2007,11:59:59 PM,0.005,,,,,,,,0.005",
                               "007,07,Read Blank,7/11/2007,12:00:01 AM,0.006,,,,,,,,0.006"}),
                        "chl007.tmp");
    ExpectReadings(night, {{0, "0.005", 1}, {2, "0.006", 2}});
}

TEST(ReadingLogReplay, RefusesAFileThatIsNoReadingLogNamingTheLine) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string expectedPart;
    };
    const std::string good = "007,07,Read Blank,7/10/2007,2:05:31 PM,0.005,0.000,,,,,,,0.005";
    const std::vector<Case> cases = {
        {"a configuration file",
         {"0707SL                              00 - Cruise"},
         "x.csv line 1 does not fit"},
        {"a header further down", {good, kHeader}, "x.csv line 2 does not fit"},
        {"too few fields", {good, good, "007,07,Read Blank,7/10/2007"}, "x.csv line 3 does not fit"},
        {"a bad date", {"007,07,Read Blank,2007-07-10,2:05:31 PM,0.005,0.000,,,,,,,0.005"}, "are not a date"},
        {"a bad time", {"007,07,Read Blank,7/10/2007,14h05,0.005,0.000,,,,,,,0.005"}, "are not a date"},
        {"a month 13", {"007,07,Read Blank,13/10/2007,2:05:31 PM,0.005,,,,,,,,0.005"}, "are not a date"},
        {"a raw reading that is no number",
         {"007,07,Read Blank,7/10/2007,2:05:31 PM,?.???,0.000,,,,,,,"},
         "\"?.???\" is not"},
        {"two pairs filled",
         {"007,07,Save Rb,7/10/2007,2:05:31 PM,0.005,0.000,0.6,0.6,,,,,0.6"},
         "more than one pair"},
        {"a record line without readings", {good, "2,07,100,138,8,,,,,,,,"}, "x.csv line 2 does not fit"},
        {"a broken stamp in a saving step",
         {good, "007,07,Save Rb,7/10/2007,,,,0.675,0.6748,,,,,0.675"},
         "x.csv line 2 does not fit a reading log: its date and time \"7/10/2007,\" are not a date"},
    };
    for (const Case& c : cases) {
        const ReplayParse parsed = ParseReadingLog(Lines(c.lines), "x.csv");
        EXPECT_FALSE(parsed.ok) << c.what;
        EXPECT_NE(parsed.error.find(c.expectedPart), std::string::npos) << c.what << ": " << parsed.error;
    }
    for (const std::string& empty :
         {std::string(), Lines({kHeader}), Lines({"007,07,&Start,7/10/2007,2:05:30 PM,,,,,,,,,"})}) {
        const ReplayParse parsed = ParseReadingLog(empty, "x.csv");
        EXPECT_FALSE(parsed.ok);
        EXPECT_EQ(parsed.error, "x.csv holds no readings to replay");
    }
}

std::string TimerLine(const std::string& stamp, const std::string& raw = "0.005") {
    return "007,07,Read Blank,7/10/2007," + stamp + "," + raw + ",,,,,,,," + raw + "\r\n";
}

// A log is played as it is read: each reading is due once the next second has begun, without the
// rest of the source; a gap longer than the limit (a night's break, a clock set forward) plays as
// the limit.
TEST(ReplayStream, GivesTheReadingsAsTheyComeAndShortensLongGaps) {
    ReplayStream stream("chl007.csv", 600);
    ASSERT_TRUE(stream.Feed(std::string(kHeader) + "\r\n" + TimerLine("1:00:00 AM", "0.001") +
                            TimerLine("1:00:00 AM", "0.002")));
    EXPECT_TRUE(stream.Ready().empty());  // the second may hold more lines yet
    ASSERT_TRUE(stream.Feed(TimerLine("1:00:01 AM", "0.003").substr(0, 20)));
    EXPECT_TRUE(stream.Ready().empty());  // half a line
    ASSERT_TRUE(stream.Feed(TimerLine("1:00:01 AM", "0.003").substr(20)));
    ASSERT_EQ(stream.Ready().size(), 2u);
    EXPECT_DOUBLE_EQ(stream.Ready()[1].atSeconds, 0.5);
    stream.Ready().clear();
    ASSERT_TRUE(stream.Feed(TimerLine("3:00:01 AM", "0.004") + TimerLine("3:00:03 AM", "0.005")));
    ASSERT_TRUE(stream.Finish());
    ASSERT_EQ(stream.Ready().size(), 3u);
    EXPECT_DOUBLE_EQ(stream.Ready()[0].atSeconds, 1);
    EXPECT_DOUBLE_EQ(stream.Ready()[1].atSeconds, 601);  // two hours later in the log
    EXPECT_DOUBLE_EQ(stream.Ready()[2].atSeconds, 603);
    EXPECT_EQ(stream.ShortenedGaps(), 1);
    EXPECT_DOUBLE_EQ(stream.LongestGapSeconds(), 7200);
}

// Bytes without line ends (/dev/zero) are refused once they are longer than any line of a log,
// instead of being gathered without end.
TEST(ReplayStream, RefusesALineWithoutEnd) {
    ReplayStream stream("/dev/zero", 600);
    const std::string zeros(64 * 1024, '\0');
    EXPECT_FALSE(stream.Feed(zeros));
    EXPECT_NE(stream.Error().find("/dev/zero line 1 does not fit a reading log: it is longer than any line"),
              std::string::npos)
        << stream.Error();
    EXPECT_FALSE(stream.Feed(zeros));
}

TEST(ReadingLogReplay, SendsTheLoggedTextInTheInstrumentsForm) {
    EXPECT_EQ(ReplayText("0.005"), "RAW) =  0.005\r\n");
    EXPECT_EQ(ReplayText("-99.000"), "RAW) =-99.000\r\n");
    EXPECT_EQ(ReplayText("12.345"), "RAW) = 12.345\r\n");
}

}  // namespace
}  // namespace tavo::sim
