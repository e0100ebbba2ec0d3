#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/AcquisitionScreen.h"
#include "app/Login.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "station/LoadStation.h"
#include "station/StandardReads.h"
#include "station/StationFiles.h"
#include "app/RecalcDialog.h"
#include "model/Events.h"
#include "model/RunSteps.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kFolder = "drives/q/quarn/2007/0707/chl/";
constexpr const char* kHeaderLines =
    "93.3 26.7\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n007   3 0.00987 2.011\r\n";

class LoadStationTest : public ::testing::Test {
protected:
    void SetUp() override {
        p().configuration.lines = ConfigurationTemplate();
        p().shared.TubeNum = "56";
        OpenAcquisitionScreen(p());
        p().shared.DataPath = ConfiguredDataPath(p());
        p().station.ProcNumber = "007";
        path = p().shared.DataPath + "chl007";
        t.host.messages.clear();
    }
    Program& p() { return t.program; }
    std::string Cell(int row, int column) { return p().station.table.Cell(row, column); }
    void WriteBase(const std::string& name, const std::string& samples) {
        t.home.Write(std::string(kFolder) + name, std::string(kHeaderLines) + samples);
    }
    test::TestProgram t;
    std::string path;
};

TEST_F(LoadStationTest, ACreatedFileLoadsFresh) {
    WriteBase("chl007", "2 07    3  138 8 \r\n2 08    3  138 8 \r\n2 09    3  138 8 \r\n");
    EXPECT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(p().station.SampleCount, 3);
    EXPECT_EQ(Cell(1, kColVial), "57");
    EXPECT_EQ(Cell(3, kColVial), "59");
    EXPECT_EQ(Cell(2, kColSample), "08");
    EXPECT_EQ(Cell(3, kColDepth), "3");
    EXPECT_EQ(Cell(1, kColFilV), "138");
    EXPECT_EQ(Cell(1, kColExV), "8");
    EXPECT_EQ(p().station.VialCounter, 59);
    EXPECT_EQ(StaInfo(p(), 1).text, "93.3 26.7");
    EXPECT_TRUE(p().screens.frmAquire.visible);
    EXPECT_FALSE(p().screens.frmRecalc.visible);
    EXPECT_TRUE(t.host.messages.empty());
    EXPECT_EQ(t.home.Read(std::string(kFolder) + "chl007.csv"),
              "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10\r\n");
}

// A lab or calibration run does not lend its mark (no off-scale warning) to the station after it;
// a station named so is marked from its load on.
TEST_F(LoadStationTest, TheNextStationIsNoLabRun) {
    WriteBase("chl007", "2 07    3  138 8 \r\n");
    p().run.LabOrCalRun = true;  // the station before was "LAB 1"
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_FALSE(p().run.LabOrCalRun);
    t.home.Write(std::string(kFolder) + "chl008", "Lab 1\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n"
                                                  "008   1 0.00987 2.011\r\n2 07    3  138 8 \r\n");
    std::string lab = p().shared.DataPath + "chl008";
    ASSERT_TRUE(LoadStation(p(), lab));
    EXPECT_TRUE(p().run.LabOrCalRun) << "as the creation form left it";
}

TEST_F(LoadStationTest, NamesTheStationFiles) {
    WriteBase("CHL007", "2 07    3  138 8 \r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    const StationState& s = p().station;
    EXPECT_EQ(s.ReadingLog, "Q:\\quarn\\2007\\0707\\chl\\chl007.csv");
    EXPECT_EQ(s.ReportPath, "Q:\\quarn\\2007\\0707\\chl\\chl007.prn");
    EXPECT_EQ(s.ChldbPath, "Q:\\quarn\\2007\\0707\\chl\\0707SLChldb.csv");
    EXPECT_EQ(s.ReadingLogBackup,
              "D:\\backup\\chl007.tmp");  // the set-up's Readme.txt keeps the folder listed
    EXPECT_EQ(s.BackupResultLog, "D:\\backup\\chl007.prn");
    EXPECT_EQ(StandardReadFile(p(), "blk"), "Q:\\quarn\\2007\\0707\\chl\\0707SLKALDblk");
}

TEST_F(LoadStationTest, WithoutABackupFolderTheBackupsGoToTheProgramHome) {
    std::filesystem::remove_all(t.home.path / "drives/d");
    WriteBase("chl007", "");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(p().station.ReadingLogBackup, "C:\\tavo\\0707SLchl007.tmp");
    EXPECT_EQ(p().station.BackupResultLog, "C:\\tAvo\\0707SLchl007.prn");
}

TEST_F(LoadStationTest, BlankLinesStayEmptyRowsAndLeadingBlanksAreSkipped) {
    WriteBase("chl007", "2 07    3  138 8 \r\n\r\n   2 09  5  138 8\r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(p().station.SampleCount, 3);
    EXPECT_EQ(Cell(2, kColSample), "");
    EXPECT_EQ(Cell(2, kColVial), "58");
    EXPECT_EQ(Cell(3, kColSample), "09");
    EXPECT_EQ(Cell(3, kColDepth), "5");
}

TEST_F(LoadStationTest, NonNumericFieldsLoadAsText) {
    WriteBase("chl007", "2 x7 deep ml 8 \r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(Cell(1, kColSample), "x7");
    EXPECT_EQ(Cell(1, kColDepth), "deep");
}

TEST_F(LoadStationTest, FieldsAfterTheFourteenthAreDroppedAndTheAnalystIsTold) {
    WriteBase("chl007", "2 07 3 138 8 f5 f6 f7 f8 f9 f10 f11 f12 f13 f14 f15\r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(p().station.records.Field(5, 13), "f13");
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].text,
              "Line 6 of Q:\\quarn\\2007\\0707\\chl\\chl007 has more than 14 fields; the fields after the "
              "14th were not loaded.");
}

TEST_F(LoadStationTest, ATabSeparatedLineIsOneFieldAndDrawsNoWarning) {
    WriteBase("chl007", "2\t07\t3\t138\t8\tf5\tf6\tf7\tf8\tf9\tf10\tf11\tf12\tf13\tf14\tf15\r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(p().station.records.Field(5, 0),
              "2\t07\t3\t138\t8\tf5\tf6\tf7\tf8\tf9\tf10\tf11\tf12\tf13\tf14\tf15");
    EXPECT_TRUE(t.host.messages.empty()) << t.host.messages[0].text;
}

TEST_F(LoadStationTest, AWrittenBackFileLoadsAsRun) {
    WriteBase("chl007",
              "2  07   10  138  8   1 '1'   05123   02010\r\n2  08   20  138  8   1 '1' -990000 -990000\r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(Cell(1, kColRb), "0.5123");
    EXPECT_EQ(Cell(2, kColRa), "-99.0000");
    EXPECT_TRUE(p().screens.frmRecalc.visible);
}

TEST_F(LoadStationTest, AStationFileOfAnEarlierVersionLoadsAsItWasWritten) {
    // No blank between fields that fill their width: the depths run into the bottle numbers.
    WriteBase("chl007",
              "2  09100.5  138  8   1 '1'   10150   05050\r\n2  10   20  138 10   1 '1'   09950   04050\r\n"
              "2  11120.5  138  8   1 '1' -990000 -990000\r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    const struct {
        int row;
        const char *sample, *depth, *filV, *exV, *rb, *ra;
    } rows[] = {{1, "09", "100.5", "138", "8", "1.0150", "0.5050"},
                {2, "10", "20", "138", "10", "0.9950", "0.4050"},
                {3, "11", "120.5", "138", "8", "-99.0000", "-99.0000"}};
    for (const auto& r : rows) {
        EXPECT_EQ(Cell(r.row, kColSample), r.sample) << r.row;
        EXPECT_EQ(Cell(r.row, kColDepth), r.depth) << r.row;
        EXPECT_EQ(Cell(r.row, kColFilV), r.filV) << r.row;
        EXPECT_EQ(Cell(r.row, kColExV), r.exV) << r.row;
        EXPECT_EQ(Cell(r.row, kColRb), r.rb) << r.row;
        EXPECT_EQ(Cell(r.row, kColRa), r.ra) << r.row;
    }
    EXPECT_TRUE(p().screens.frmRecalc.visible);
    EXPECT_TRUE(t.host.messages.empty());
}

TEST_F(LoadStationTest, AReadingLogThatCannotBeMadeAsksAgainAndLoadsOnCancel) {
    WriteBase("chl007", "2 07    3  138 8 \r\n");
    std::filesystem::create_directories(t.home.path / kFolder / "chl007.csv");
    t.host.answers = {Answer::OK, Answer::Cancel};
    ASSERT_TRUE(LoadStation(p(), path));
    ASSERT_EQ(t.host.messages.size(), 2u);
    EXPECT_EQ(t.host.messages[1].text,
              "Unable to save read to file, fix filepath or network connection then hit OK, Cancel will "
              "continue without saving.");
    EXPECT_EQ(t.host.messages[1].title,
              "Fix file or network problem then click OK; cancel to continue without saving");
    EXPECT_EQ(p().station.SampleCount, 1);
}

TEST_F(LoadStationTest, UnusableFilesAreRefusedAndNothingIsWritten) {
    std::string tooMany;
    for (int i = 0; i < 101; ++i) tooMany += "2 07    3  138 8 \r\n";
    const std::pair<std::string, std::string> cases[] = {
        {std::string(kHeaderLines) + tooMany,
         " holds 101 sample lines: a station has at most 100 samples.  It was not loaded."},
        {"93.3\r\nKALDER\r\n",
         " has only 2 lines: a base file has five header lines before its sample lines.  It was not loaded."},
        {"",
         " has only 0 lines: a base file has five header lines before its sample lines.  It was not loaded."},
    };
    for (const auto& [bytes, why] : cases) {
        t.host.messages.clear();
        t.home.Write(std::string(kFolder) + "chl007", bytes);
        std::string tried = path;
        t.host.answers = {Answer::OK, Answer::Yes};  // the refusal, then "create"
        EXPECT_FALSE(LoadStation(p(), tried));
        ASSERT_EQ(t.host.messages.size(), 2u);
        EXPECT_EQ(t.host.messages[0].text, path + why);
        // The way on says what happened to the file, not that it is missing.
        EXPECT_EQ(t.host.messages[1].title, "Base File Not Loaded!");
        EXPECT_EQ(t.host.messages[1].text,
                  path + " was not loaded!  Yes to create file, No to search, Cancel to load next sta.");
        EXPECT_TRUE(p().screens.frmCreateBase.visible);
        EXPECT_FALSE(t.home.Exists(std::string(kFolder) + "chl007.csv"));
        EXPECT_EQ(t.home.Read(std::string(kFolder) + "chl007"), bytes);
    }
}

TEST_F(LoadStationTest, BlankLinesAfterTheHundredthSampleAreNotSamples) {
    std::string samples;
    for (int i = 0; i < 100; ++i) samples += "2 07    3  138 8 \r\n";
    WriteBase("chl007", samples + "\r\n  \r\n");
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(p().station.SampleCount, 100);
}

TEST_F(LoadStationTest, CancelTriesTheNextNumbers) {
    WriteBase("chl009", "2 07    3  138 8 \r\n");
    t.host.answers = {Answer::Cancel, Answer::Cancel};
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(path, "Q:\\quarn\\2007\\0707\\chl\\chl009");
    EXPECT_EQ(p().station.ProcNumber, "009");
    EXPECT_EQ(StaInfo(p(), 0).text, "009");
    ASSERT_EQ(t.host.messages.size(), 2u);
    EXPECT_EQ(t.host.messages[1].text,
              "Q:\\quarn\\2007\\0707\\chl\\chl008 not found!  Yes to create file, No to search, Cancel to "
              "load next sta.");
}

// After the last station no later number would ever be found: said once, and Cancel goes back to
// the station file before the one asked for.
TEST_F(LoadStationTest, CancelAfterTheLastBaseFileSaysSoOnceAndStaysOnTheStationBefore) {
    WriteBase("chl005", "2 07    3  138 8 \r\n");
    t.host.answers = {Answer::Cancel, Answer::Cancel};
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(path, "Q:\\quarn\\2007\\0707\\chl\\chl005");
    EXPECT_EQ(p().station.ProcNumber, "005");
    EXPECT_EQ(StaInfo(p(), 0).text, "005");
    EXPECT_EQ(p().station.SampleCount, 1);
    ASSERT_EQ(t.host.messages.size(), 2u);
    EXPECT_EQ(t.host.messages[1].title, "No Later Base File");
    EXPECT_EQ(t.host.messages[1].text,
              "No base file after chl007 is in Q:\\quarn\\2007\\0707\\chl\\.  Yes to create chl007, No to "
              "search, Cancel to stay on station 005.");
    EXPECT_EQ(t.host.messages[1].buttons, Buttons::YesNoCancel);
}

TEST_F(LoadStationTest, AtTheLastBaseFileWithNoStationBeforeCreateOrSearchRemain) {
    p().station.ProcNumber = "998";
    path = p().shared.DataPath + "chl998";
    t.host.answers = {Answer::Cancel, Answer::Yes};
    EXPECT_FALSE(LoadStation(p(), path));
    ASSERT_EQ(t.host.messages.size(), 2u);
    EXPECT_EQ(t.host.messages[1].text,
              "No base file after chl998 is in Q:\\quarn\\2007\\0707\\chl\\.  Yes to create chl998, No to "
              "search.");
    EXPECT_EQ(t.host.messages[1].buttons, Buttons::YesNo);
    EXPECT_EQ(p().station.ProcNumber, "998");
    EXPECT_TRUE(p().screens.frmCreateBase.visible);
}

TEST_F(LoadStationTest, SearchTakesTheProcessingNumberFromTheFileName) {
    WriteBase("chl012", "2 07    3  138 8 \r\n");
    t.host.answers = {Answer::No};
    t.host.files = {"Q:\\quarn\\2007\\0707\\chl\\chl012"};
    ASSERT_TRUE(LoadStation(p(), path));
    EXPECT_EQ(t.host.fileDialogs[0], "Chl Files (chl*)|chl*|Q:\\quarn\\2007\\0707\\chl\\");
    EXPECT_EQ(p().station.ProcNumber, "012");
    EXPECT_EQ(StaInfo(p(), 0).text, "012");
    EXPECT_EQ(p().station.ReadingLog, "Q:\\quarn\\2007\\0707\\chl\\chl012.csv");
}

TEST_F(LoadStationTest, SearchRefusesANameWithoutItsThreeDigits) {
    WriteBase("chl007Base", "2 07    3  138 8 \r\n");
    t.host.answers = {Answer::No, Answer::OK, Answer::Yes};
    t.host.files = {"Q:\\quarn\\2007\\0707\\chl\\chl007Base"};
    EXPECT_FALSE(LoadStation(p(), path));
    ASSERT_EQ(t.host.messages.size(), 3u);
    EXPECT_EQ(t.host.messages[1].text,
              "Q:\\quarn\\2007\\0707\\chl\\chl007Base is not a station file: its name must end in the three "
              "digits of a "
              "processing number (for example chl012).");
    EXPECT_EQ(p().station.ProcNumber, "007");
    EXPECT_FALSE(t.home.Exists(std::string(kFolder) + "chl007Base.csv"));
}

TEST_F(LoadStationTest, YesOpensTheCreationFormAndStillShowsTheAverages) {
    t.home.Write(std::string(kFolder) + "0707SLKALDblk", "0.0100\r\n\r\n0.0200\r\n");
    t.host.answers = {Answer::Yes};
    EXPECT_FALSE(LoadStation(p(), path));
    EXPECT_EQ(RunStep(p()), "&Start");
    EXPECT_EQ(Instructions(p()).text, "Load Sample then press <spacebar>");
    EXPECT_FALSE(p().screens.frmAquire.visible);
    EXPECT_EQ(p().screens.frmCreateBase.At("Text1", 0).text, "007");
    EXPECT_EQ(StaInfo(p(), 11).text, "0.0150");
    EXPECT_EQ(StaInfo(p(), 12).text, "0.000");
}

TEST_F(LoadStationTest, StandardsFileWithoutAValueAveragesToZero) {
    DeriveFluorPrefix(p());
    t.home.Write(std::string(kFolder) + "0707SLKALD3-1", "\r\n7\r\n\r\n");
    EXPECT_EQ(AverageStandardReads(p(), "3-1"), "0.000");
    t.home.Write(std::string(kFolder) + "0707SLKALD2-5", "5.0300\r\n5.0500\r\n");
    EXPECT_EQ(AverageStandardReads(p(), "2-5"), "5.0400");
}

// A blanks file that is there but cannot be read is no missing file: its average would go into the
// exports as 0.000 without a word. Root reads any ordinary file, so for root a write-only kernel
// attribute stands in for it.
TEST_F(LoadStationTest, AStandardsFileThatCannotBeReadIsSaidSo) {
    DeriveFluorPrefix(p());
    const std::filesystem::path blanks = t.home.path / kFolder / "0707SLKALDblk";
    if (geteuid() != 0) {
        t.home.Write(std::string(kFolder) + "0707SLKALDblk", "0.0100\r\n");
        std::filesystem::permissions(blanks, std::filesystem::perms::none);
    } else if (std::filesystem::exists("/sys/bus/cpu/uevent")) {
        std::filesystem::create_directories(blanks.parent_path());
        std::filesystem::create_symlink("/sys/bus/cpu/uevent", blanks);
    } else {
        GTEST_SKIP() << "no file this user cannot read";
    }
    EXPECT_EQ(AverageStandardReads(p(), "blk"), "0.000");
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].text,
              p().shared.DataPath +
                  "0707SLKALDblk is there but cannot be read (Permission denied). Its "
                  "average shows as 0.000: make the file readable, then load the "
                  "station again.");
    EXPECT_EQ(t.host.messages[0].title, kStandardsUnreadableTitle);
    EXPECT_EQ(AverageStandardReads(p(), "3-1"), "0.000");  // missing: nothing to say
    EXPECT_EQ(t.host.messages.size(), 1u);
}

// Cancel at "Data found": the next reading never lands on a row the station file holds readings for.
TEST_F(LoadStationTest, CancelAtDataFoundGoesOnAtTheFirstRowWithoutReadings) {
    const std::string read = "2  01   10  138  8   1 '1'   05123   02010\r\n";
    const std::string unread = "2  02   20  138  8\r\n";
    WriteBase("chl007", read + unread + unread);
    ASSERT_TRUE(LoadStation(p(), path));
    Click(p(), p().screens.frmRecalc, p().screens.frmRecalc.At("Command1", kRecalcCancel));
    EXPECT_FALSE(p().screens.frmRecalc.visible);
    EXPECT_EQ(p().station.CurrentRow, 2);
    EXPECT_EQ(Cell(1, kColRb), "0.5123") << "the loaded readings stay";
    EXPECT_TRUE(t.host.messages.empty());

    WriteBase("chl007", read + read);
    p().station.CurrentRow = 1;
    RunStep(p()) = "Load Sample";
    ASSERT_TRUE(LoadStation(p(), path));
    Click(p(), p().screens.frmRecalc, p().screens.frmRecalc.At("Command1", kRecalcCancel));
    EXPECT_EQ(RunStep(p()), "&Start");
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_NE(t.host.messages[0].text.find("holds saved readings"), std::string::npos);
}

}  // namespace
}  // namespace tavo
