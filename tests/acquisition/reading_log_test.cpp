#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "acquisition/MeasurementSequence.h"
#include "acquisition/ReadingLog.h"
#include "acquisition/StandardReadLog.h"
#include "acquisition/run_fixture.h"
#include "integration/support/CountedSyncs.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

class ReadingLogTest : public test::RunFixture {
protected:
    void SetUp() override {
        program.station.CurrentRow = 2;
        program.reader.LastRawText = "0.512";
        Box("txtReading").text = "0.5100";
        Box("txtStats", 1).text = "0.512";
        host.now = DateTime{2007, 7, 10, 14, 5, 33};
        host.portOpen = true;
        ReadingCame();
    }
    // The reading shown has just come.
    void ReadingCame() { program.reader.quietSinceMs = host.ClockMs(); }
    // The reading log after its header line, which it must start with.
    std::string Log() const {
        const std::string text = FileText("drives/x/chl/chl007.csv");
        if (text.empty()) return text;
        const std::string header = std::string(kReadingLogHeader) + "\r\n";
        EXPECT_EQ(text.substr(0, header.size()), header);
        return text.substr(std::min(header.size(), text.size()));
    }
    std::string Backup() const { return FileText("drives/x/backup/chl007.tmp"); }
};

TEST_F(ReadingLogTest, PutsTheReadingIntoThePairOfTheStep) {
    const struct {
        const char* step;
        const char* line;
    } cases[] = {
        {"Save &Blank", "007,08,Save &Blank,7/10/2007,2:05:33 PM,0.512,0.5100,,,,,,,0.512"},
        {"&Start", "007,08,&Start,7/10/2007,2:05:33 PM,0.512,0.5100,,,,,,,0.512"},
        {"Save Rb", "007,08,Save Rb,7/10/2007,2:05:33 PM,,,0.512,0.5100,,,,,0.512"},
        {"Reading Station Sample",
         "007,08,Reading Station Sample,7/10/2007,2:05:33 PM,,,0.512,0.5100,,,,,0.512"},
        {"Acidify", "007,08,Acidify,7/10/2007,2:05:33 PM,,,,,0.512,0.5100,,,0.512"},
        {"Acidified", "007,08,Acidified,7/10/2007,2:05:33 PM,,,,,0.512,0.5100,,,0.512"},
        {"Reading Ra", "007,08,Reading Ra,7/10/2007,2:05:33 PM,,,,,,,0.512,0.5100,0.512"},
        {"Save Ra", "007,08,Save Ra,7/10/2007,2:05:33 PM,,,,,,,0.512,0.5100,0.512"},
    };
    for (const auto& c : cases) {
        Step() = c.step;
        WriteLogLine(program);
        EXPECT_EQ(TimerLine(program), c.line);
    }
    EXPECT_EQ(program.run.LogStamp, "7/10/2007,2:05:33 PM");
    std::string expected;
    for (const auto& c : cases) expected += std::string(c.line) + "\r\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(Backup(), expected);
}

TEST_F(ReadingLogTest, TwoTicksWithoutAReadingDifferOnlyInTheirTime) {
    Step() = "Reading Begin Blank";
    WriteLogLine(program);
    host.now.second = 34;
    WriteLogLine(program);
    EXPECT_EQ(Log(),
              "007,08,Reading Begin Blank,7/10/2007,2:05:33 PM,0.512,0.5100,,,,,,,0.512\r\n"
              "007,08,Reading Begin Blank,7/10/2007,2:05:34 PM,0.512,0.5100,,,,,,,0.512\r\n");
}

// Once no reading has come for a while, or the port is gone, the last one is not logged again as if
// it had come: the raw fields stay empty, the shown average and the line's place stay.
TEST_F(ReadingLogTest, ALineWhileThePortIsSilentOrLostLeavesTheRawFieldsEmpty) {
    Step() = "Reading Ra";
    host.now.second = 38;  // five seconds after the reading: still the latest
    WriteLogLine(program);
    host.now.second = 39;
    WriteLogLine(program);
    EXPECT_EQ(Log(),
              "007,08,Reading Ra,7/10/2007,2:05:38 PM,,,,,,,0.512,0.5100,0.512\r\n"
              "007,08,Reading Ra,7/10/2007,2:05:39 PM,,,,,,,,0.5100,\r\n");
    ReadingCame();
    EXPECT_EQ(TimerLine(program), "007,08,Reading Ra,7/10/2007,2:05:39 PM,,,,,,,0.512,0.5100,0.512");
    host.portOpen = false;  // the adapter is pulled
    EXPECT_EQ(TimerLine(program), "007,08,Reading Ra,7/10/2007,2:05:39 PM,,,,,,,,0.5100,");
}

TEST_F(ReadingLogTest, AFailedWriteIsRetriedOnOkAndDroppedOnCancelFileByFile) {
    std::filesystem::remove_all(home.path / "drives/x/chl");
    Step() = "Acidify";
    host.answers = {Answer::OK, Answer::Cancel};
    WriteLogLine(program);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(
        host.messages[0].text,
        "Unable to save read to file, fix filepath or network connection then hit OK, Cancel will continue "
        "without saving.");
    EXPECT_EQ(host.messages[0].title,
              "Fix file or network problem then click OK; cancel to continue without saving");
    EXPECT_EQ(host.messages[0].buttons, Buttons::OKCancel);
    EXPECT_EQ(Backup(), TimerLine(program) + "\r\n");  // the backup copy still takes the line
    std::filesystem::create_directories(home.path / "drives/x/chl");
    host.answers = {Answer::OK};
    std::filesystem::remove_all(home.path / "drives/x/backup");
    WriteLogLine(program);
    EXPECT_EQ(Log(), TimerLine(program) + "\r\n");  // written once, never twice
}

// The logs are looked up on the disk once for the station, not at every line: a log or its folder
// renamed in case since is found again all the same, and gets the next line.
TEST_F(ReadingLogTest, ALogRenamedInCaseBetweenTicksStillGetsTheNextLine) {
    namespace fs = std::filesystem;
    Step() = "Reading Begin Blank";
    WriteLogLine(program);
    const std::string first = TimerLine(program) + "\r\n";
    fs::rename(home.path / "drives/x/chl/chl007.csv", home.path / "drives/x/chl/CHL007.CSV");
    host.now.second = 34;
    WriteLogLine(program);
    const std::string second = TimerLine(program) + "\r\n";
    EXPECT_FALSE(fs::exists(home.path / "drives/x/chl/chl007.csv")) << "no second log beside it";
    EXPECT_EQ(FileText("drives/x/chl/CHL007.CSV"), std::string(kReadingLogHeader) + "\r\n" + first + second);
    fs::rename(home.path / "drives/x/backup", home.path / "drives/x/Backup");
    host.now.second = 35;
    WriteLogLine(program);
    EXPECT_FALSE(fs::exists(home.path / "drives/x/backup"));
    EXPECT_EQ(FileText("drives/x/Backup/chl007.tmp"), first + second + TimerLine(program) + "\r\n");
    EXPECT_TRUE(host.messages.empty());
}

// A question left open holds the timer up; its intervals still get their lines, in order, with
// their own times and the values shown meanwhile, and the timer's late tick adds none of its own.
TEST_F(ReadingLogTest, TheIntervalsOfAnOpenQuestionGetTheirLinesWhenItCloses) {
    PressAction(program);  // "&Start": the log timer runs from 2:05:33
    Step() = "Save Rb";
    host.now.second = 34;
    ReadingCame();
    WriteLogLine(program);
    host.whileAsked = [&] { host.now.second = 38; };
    Ask(program, "Delete?", "Y/N", Buttons::YesNo, Icon::None);  // open from 2:05:34 to 2:05:38
    Box("txtReading").text = "0.6000";
    WriteLogLine(program);  // the timer's late tick, right after
    host.now.second = 39;
    WriteLogLine(program);
    const std::string fields = ",,,0.512,0.5100,,,,,0.512\r\n";
    std::string expected;
    for (const char* second : {"34", "35", "36", "37", "38"})
        expected += "007,08,Save Rb,7/10/2007,2:05:" + std::string(second) + " PM" + fields;
    expected += "007,08,Save Rb,7/10/2007,2:05:39 PM,,,0.512,0.6000,,,,,0.512\r\n";
    EXPECT_EQ(Log(), expected);
    EXPECT_EQ(Backup(), expected);
}

// Two hours of a question left open: their 7200 lines go out in batches, each synced once per file,
// with a progress window while they are written, and the same lines as one at a time would give.
TEST_F(ReadingLogTest, AQuestionOpenForHoursCatchesUpInBatchesWithProgress) {
    auto calls = std::make_shared<testing::CountedSyncs>();
    program.files = TextFiles(program.files.Mapper(), calls);
    PressAction(program);  // "&Start": the log timer runs
    Step() = "Save Rb";
    host.now = DateTime{2007, 7, 10, 14, 0, 0};
    ReadingCame();
    WriteLogLine(program);
    host.whileAsked = [&] { host.now = DateTime{2007, 7, 10, 16, 0, 0}; };
    calls->syncs = 0;
    Ask(program, "Delete?", "Y/N", Buttons::YesNo, Icon::None);
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + 7200);
    EXPECT_NE(log.find("\r\n007,08,Save Rb,7/10/2007,2:00:05 PM,,,0.512,0.5100,,,,,0.512\r\n"),
              std::string::npos);
    // No reading came while the question was open: its intervals do not repeat the last one.
    EXPECT_NE(log.find("\r\n007,08,Save Rb,7/10/2007,2:00:06 PM,,,,0.5100,,,,,\r\n"), std::string::npos);
    EXPECT_TRUE(log.ends_with("007,08,Save Rb,7/10/2007,4:00:00 PM,,,,0.5100,,,,,\r\n"));
    EXPECT_EQ(Backup(), log);
    EXPECT_LE(calls->syncs, 2 * (7200 / 600 + 1) * 2);  // a file created anew syncs twice
    ASSERT_FALSE(host.progress.empty());
    EXPECT_EQ(host.progress.front(),
              "Writing the reading log lines of the 7200 log intervals the question held up: 600 written. "
              "[600/7200]");
    EXPECT_EQ(host.progress.back(), "<end>");
}

// A tick whose own write failed holds the timer up while it asks: the intervals follow its line
// once OK wrote it; Cancel goes on without them, asking nothing more.
TEST_F(ReadingLogTest, AFailedLineWaitingForItsAnswerIsFollowedByTheIntervalsItHeldUp) {
    for (const Answer answer : {Answer::OK, Answer::Cancel}) {
        SCOPED_TRACE(answer == Answer::OK ? "OK" : "Cancel");
        std::filesystem::remove(home.path / "drives/x/chl/chl007.csv");
        std::filesystem::remove(home.path / "drives/x/backup/chl007.tmp");
        host.now.second = 33;
        host.timerRunning = false;
        host.messages.clear();
        PressAction(program);
        Step() = "Acidify";
        std::filesystem::rename(home.path / "drives/x/chl", home.path / "drives/x/away");
        host.now.second = 34;
        host.answers = {answer};
        host.whileAsked = [&] {
            host.now.second = 37;
            std::filesystem::rename(home.path / "drives/x/away", home.path / "drives/x/chl");
        };
        WriteLogLine(program);
        host.whileAsked = nullptr;
        EXPECT_EQ(host.messages.size(), 1u);
        std::string expected;
        for (const char* second : {"34", "35", "36", "37"}) {
            expected +=
                "007,08,Acidify,7/10/2007,2:05:" + std::string(second) + " PM,,,,,0.512,0.5100,,,0.512\r\n";
            if (answer == Answer::Cancel) break;
        }
        EXPECT_EQ(Log(), answer == Answer::OK ? expected : "");
        EXPECT_EQ(Backup(), expected);
    }
}

// The data folder emptied on the same device (the log gone, the folder still there): the next line
// starts the log again with its header, whichever line it is.
TEST_F(ReadingLogTest, ALogThatVanishedStartsAgainWithItsHeader) {
    Step() = "Acidify";
    WriteLogLine(program);
    for (const bool record : {false, true}) {
        std::filesystem::remove(home.path / "drives/x/chl/chl007.csv");
        if (record)
            AppendToReadingLogs(program, "007,08,10", kSavedMark);
        else
            WriteLogLine(program);
        EXPECT_EQ(Log(), (record ? "007,08,10" : TimerLine(program)) + "\r\n");
    }
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReadingLogTest, AppendsSavedStandardsToTheFileOfTheirMode) {
    const struct {
        const char* mode;
        const char* which;
        const char* file;
    } cases[] = {
        {"BLANK", "", "0707SLKALDblk"},   {"STANDARD", "", "0707SLKALDstd"}, {"COPROS", "1", "0707SLKALD3-1"},
        {"COPROS", "2", "0707SLKALD2-5"}, {"SAMPLE", "2", "0707SLKALD2-5"},
    };
    for (const auto& c : cases) {
        program.run.RunMode = c.mode;
        AppendStandardRead(program, "1.2345", c.which);
    }
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALDblk"), "1.2345\r\n");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALDstd"), "1.2345\r\n");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD3-1"), "1.2345\r\n");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD2-5"), "1.2345\r\n1.2345\r\n");
    program.run.RunMode = "COPROS";
    AppendStandardRead(program, "9.9999", "");  // no copro named: no file
    program.run.RunMode = "STANDBY";
    AppendStandardRead(program, "9.9999", "2");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD2-5"), "1.2345\r\n1.2345\r\n");
}

TEST_F(ReadingLogTest, AFailedStandardsWriteSaysSoAndAsks) {
    std::filesystem::remove_all(home.path / "drives/x/chl");
    program.run.RunMode = "BLANK";
    host.answers = {Answer::Cancel};
    AppendStandardRead(program, "0.0050");
    EXPECT_EQ(Instructions(program).text, "Unable to save read to file!");
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(ReadingLogTest, MarksTheBackupCopyOfARecordLine) {
    AppendToReadingLogs(program, "2,07,10,138,8,,,0.9000,0.5000,,,,", kSavedMark);
    EXPECT_EQ(Log(), "2,07,10,138,8,,,0.9000,0.5000,,,,\r\n");
    EXPECT_EQ(Backup(), "2,07,10,138,8,,,0.9000,0.5000,,,,,**\r\n");
}

}  // namespace
}  // namespace tavo
