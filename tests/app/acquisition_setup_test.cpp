#include <gtest/gtest.h>

#include <fstream>

#include "acquisition/StripChart.h"
#include "app/AcquisitionScreen.h"
#include "app/Login.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

class AcquisitionSetUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        program().configuration.lines = ConfigurationTemplate();
        program().shared.TubeNum = "1";
    }
    Program& program() { return t.program; }
    void Set(int line, std::string_view value) {
        SetConfigValue(program().configuration, line, value, 35, "R");
    }
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    test::TestProgram t;
};

TEST_F(AcquisitionSetUpTest, StartsAtTheNextProcessingNumber) {
    // One is added before a fraction is rounded (halves to the even neighbour).
    const struct {
        const char* last;
        const char* box;
        const char* number;
    } cases[] = {{"12", "013", "013"}, {"13.5", "014", "014"}, {"12.5", "014", "014"}, {"12.4", "013", "013"},
                 {"6", "007", "007"}};
    for (const auto& c : cases) {
        Set(21, c.last);
        OpenAcquisitionScreen(program());
        EXPECT_EQ(StaInfo(program(), 0).text, c.box) << c.last;
        EXPECT_EQ(program().station.ProcNumber, c.number) << c.last;
    }
}

TEST_F(AcquisitionSetUpTest, NumbersVialsAfterTheLastTube) {
    program().shared.TubeNum = "56";
    OpenAcquisitionScreen(program());
    EXPECT_EQ(program().station.VialCounter, 56);
    EXPECT_EQ(StaInfo(program(), 7).text, "57");
}

TEST_F(AcquisitionSetUpTest, FillsTheHeaderAndTheFluorometerPanelFromTheConfiguration) {
    program().shared.FiltrationDate = "7/9/2007";
    program().shared.FiltrationTime = "3:05:00 PM";
    OpenAcquisitionScreen(program());
    const char* expected[] = {"002", "93.3 .7", "KALDER", "0.00987",  "2.011",     "138",
                              "7", "2",       "8",      "7/9/2007", "3:05:00 PM"};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(StaInfo(program(), i).text, expected[i]) << i;
    EXPECT_EQ(program().screens.frmAquire.At("fraFluorometer").text, "Fluorometer KALDER");
    EXPECT_EQ(program().run.RunMode, "BLANK");
    EXPECT_EQ(RunStep(program()), "&Start");
    EXPECT_EQ(program().reader.ReadingRing.size(), 10u);
    EXPECT_EQ(program().run.logIntervalMs, 1000);
    EXPECT_EQ(program().station.table.Cell(0, kColRb), "Rb");
}

TEST_F(AcquisitionSetUpTest, TakesALogPeriodOfAMinute) {
    Set(11, "60000");
    OpenAcquisitionScreen(program());
    EXPECT_EQ(program().run.logIntervalMs, 60000);
}

TEST_F(AcquisitionSetUpTest, LabelsTheCoproBoxesWithTheirNames) {
    OpenAcquisitionScreen(program());
    const char* labels[] = {"Copro 3-1", "Copro 3-1 End", "Copro 2-5", "Copro 2-5 End"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(BlankBox(program(), 6 + i).label, labels[i]);
    EXPECT_EQ(StaInfo(program(), 12).label, "Ave3-1");
    EXPECT_EQ(StaInfo(program(), 13).label, "Ave2-5");
}

TEST_F(AcquisitionSetUpTest, PutsAReadmeIntoABackupFolderWrittenWithoutBackslash) {
    Set(5, "D:\\safe");
    OpenAcquisitionScreen(program());
    EXPECT_EQ(program().shared.BackupDir, "D:\\safe\\");
    EXPECT_EQ(Read(t.home.path / "drives/d/safe/Readme.txt"),
              "Do not delete this file, it is used as a placeholder for tavo.exe.\r\n");
}

TEST_F(AcquisitionSetUpTest, LeavesAnExistingReadmeAlone) {
    std::filesystem::create_directories(t.home.path / "drives/d/backup");
    std::ofstream(t.home.path / "drives/d/backup/README.TXT") << "mine";
    OpenAcquisitionScreen(program());
    EXPECT_EQ(Read(t.home.path / "drives/d/backup/README.TXT"), "mine");
    EXPECT_FALSE(std::filesystem::exists(t.home.path / "drives/d/backup/Readme.txt"));
}

TEST_F(AcquisitionSetUpTest, AnUnusableBackupFolderDoesNotStopTheSetUp) {
    std::ofstream(t.home.path / "drives/d") << "a file where the drive should be";
    OpenAcquisitionScreen(program());
    EXPECT_TRUE(program().screens.frmLogin.visible);
}

TEST_F(AcquisitionSetUpTest, InitialsFillBothListsAlsoAfterAReset) {
    Set(2, "AB  CD   EF");
    OpenAcquisitionScreen(program());
    SetUpAcquisitionScreen(program());
    const std::vector<std::string> expected = {"AB", "CD", "EF"};
    EXPECT_EQ(InitialsBox(program()).items, expected);
    EXPECT_EQ(LoginInitialsBox(program()).items, expected);
}

TEST_F(AcquisitionSetUpTest, TakesTheFirstFourteenInitials) {
    Set(2, "A B C D E F G H I J K L M N O P");
    OpenAcquisitionScreen(program());
    ASSERT_EQ(InitialsBox(program()).items.size(), 14u);
    EXPECT_EQ(InitialsBox(program()).items.back(), "N");
}

TEST_F(AcquisitionSetUpTest, SizesTheRingToACountTheReaderCanAverage) {
    const int cases[][2] = {{0, 2}, {1, 2}, {15, 15}, {25, 20}};
    for (const auto& c : cases) {
        Set(13, std::to_string(c[0]));
        OpenAcquisitionScreen(program());
        EXPECT_EQ(program().reader.ReadsToAverage, c[0]);
        EXPECT_EQ(program().reader.ReadingRing.size(), static_cast<std::size_t>(c[1])) << c[0];
    }
}

TEST_F(AcquisitionSetUpTest, ASecondSetUpEmptiesTheStripChart) {
    OpenAcquisitionScreen(program());
    for (int i = 0; i < 5; ++i) ChartOf(program()).AddPoint(0.5f);
    SetUpAcquisitionScreen(program());
    EXPECT_EQ(ChartOf(program()).NextSlot(), 0);
    for (const float value : ChartOf(program()).Values()) EXPECT_EQ(value, 0.0f);
}

TEST_F(AcquisitionSetUpTest, ShowsTheLoginAndKeepsTheScreenHidden) {
    OpenAcquisitionScreen(program());
    EXPECT_TRUE(program().screens.frmLogin.visible);
    EXPECT_FALSE(program().screens.frmAquire.visible);
    EXPECT_EQ(program().screens.frmLogin.focus, "Combo1");
}

TEST_F(AcquisitionSetUpTest, TheLoginUsesNoFolderCutToItsThirtyCharacters) {
    program().configuration.lines[3] = "/mnt/shipshare/cruise/0707SL/chl/  03 - data output path";
    OpenAcquisitionScreen(program());
    LoginInitialsBox(program()).text = "TQA";
    LoginOk(program());
    EXPECT_FALSE(program().shared.LoginSucceeded);
    EXPECT_TRUE(program().station.BaseFilePath.empty());
    ASSERT_FALSE(t.host.messages.empty());
    EXPECT_EQ(t.host.messages.back().text.rfind("Line 3 of tavo.cfg holds the folder \"/mnt/shipshare/cruise/0707SL/chl/\"", 0), 0u);
    EXPECT_TRUE(program().screens.frmLogin.visible) << "the login stays for a Quit";
}

}  // namespace
}  // namespace tavo
