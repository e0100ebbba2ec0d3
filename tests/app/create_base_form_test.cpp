#include <gtest/gtest.h>

#include "app/AcquisitionScreen.h"
#include "app/CreateBaseForm.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "station/BaseFile.h"
#include "station/StationFiles.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kFolder = "drives/q/quarn/2007/0707/chl/";

class CreateBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        p().configuration.lines = ConfigurationTemplate();
        p().shared.TubeNum = "1";
        OpenAcquisitionScreen(p());
        p().shared.DataPath = ConfiguredDataPath(p());
        std::filesystem::create_directories(t.home.path / kFolder);
        OpenCreateBase(p());
        Box(kCreateLineSta).text = "93.3 26.7";
        Box(kCreateSampleCount).text = "12";
        Box(kCreateStartBottle).text = "7";
    }
    Program& p() { return t.program; }
    Control& Box(int index) { return p().screens.frmCreateBase.At("Text1", index); }
    bool Listed(const std::string& name) { return t.home.Exists(std::string(kFolder) + name); }
    test::TestProgram t;
};

TEST_F(CreateBaseTest, TwoDigitCountsTakeTwoBlanksInTheFifthLine) {
    NewBaseFile file{"007", "93.3 26.7", "12", 12, 7};
    const auto lines = BaseFileLines(p(), file);
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[4], "007  12 0.00987 2.011");
    EXPECT_EQ(lines[16], "2 18    3  138 8 ");
    file.sampleCount = "3";
    file.samples = 3;
    EXPECT_EQ(BaseFileLines(p(), file)[4], "007   3 0.00987 2.011");
}

TEST_F(CreateBaseTest, ProcessingNumbersOtherThanOneToThreeDigitsWriteNothing) {
    for (const char* typed : {"", "1234", "..\\x", "7a", "-1", "0x7"}) {
        t.host.messages.clear();
        Box(kCreateProcNum).text = typed;
        CreateBaseFile(p());
        ASSERT_EQ(t.host.messages.size(), 1u) << typed;
        EXPECT_EQ(t.host.messages[0].text,
                  "The processing number must be one to three digits (for example 7, 07 or 801).  No file "
                  "was written.");
        EXPECT_EQ(p().screens.frmCreateBase.focus, "Text1(0)");
        EXPECT_TRUE(p().screens.frmCreateBase.visible);
    }
    EXPECT_TRUE(std::filesystem::is_empty(t.home.path / kFolder));
    EXPECT_EQ(p().station.ProcNumber, "002");
}

TEST_F(CreateBaseTest, AShortNumberIsPaddedToThreeDigits) {
    Box(kCreateProcNum).text = " 7 ";
    CreateBaseFile(p());
    EXPECT_TRUE(Listed("chl007"));
    EXPECT_EQ(p().station.ProcNumber, "007");
    EXPECT_FALSE(p().screens.frmCreateBase.visible);
    EXPECT_TRUE(p().screens.frmAquire.visible);
    EXPECT_EQ(p().station.SampleCount, 12);
}

TEST_F(CreateBaseTest, MoreThanAHundredSamplesAreRefused) {
    Box(kCreateSampleCount).text = "101";
    CreateBaseFile(p());
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].text, "Max number of samples is 100!");
    EXPECT_EQ(p().screens.frmCreateBase.focus, "Text1(2)");
    EXPECT_TRUE(std::filesystem::is_empty(t.home.path / kFolder));
    Box(kCreateSampleCount).text = "100";
    t.host.messages.clear();
    CreateBaseFile(p());
    EXPECT_TRUE(t.host.messages.empty());
    EXPECT_EQ(p().station.SampleCount, 100);
}

// S# is kept in four characters of the station file: bottle numbers beyond are said before any file.
TEST_F(CreateBaseTest, BottleNumbersBeyondFourCharactersAreRefused) {
    Box(kCreateStartBottle).text = "9990";
    CreateBaseFile(p());
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].text,
              "The bottle numbers of this station would run from 9990 to 10001; the station file keeps four "
              "characters of a bottle number.  No file was written.");
    EXPECT_EQ(p().screens.frmCreateBase.focus, "Text1(3)");
    EXPECT_TRUE(std::filesystem::is_empty(t.home.path / kFolder));
    Box(kCreateStartBottle).text = "9988";
    t.host.messages.clear();
    CreateBaseFile(p());
    EXPECT_TRUE(t.host.messages.empty());
    EXPECT_EQ(p().station.table.Cell(12, kColSample), "9999");
}

TEST_F(CreateBaseTest, AnExistingFileIsOverwrittenOnlyOnYes) {
    t.home.Write(std::string(kFolder) + "chl002", "keep\r\n");
    t.host.answers = {Answer::No};
    CreateBaseFile(p());
    EXPECT_EQ(t.host.messages[0].text,
              "File Q:\\quarn\\2007\\0707\\chl\\chl002 already present!  Overwrite?");
    EXPECT_EQ(t.host.messages[0].title, "File Found!  Overwrite?");
    EXPECT_EQ(t.home.Read(std::string(kFolder) + "chl002"), "keep\r\n");
    EXPECT_TRUE(p().screens.frmCreateBase.visible);
    t.host.answers = {Answer::Yes};
    CreateBaseFile(p());
    EXPECT_EQ(t.home.Read(std::string(kFolder) + "chl002").substr(0, 11), "93.3 26.7\r\n");
}

TEST_F(CreateBaseTest, EnterMovesToTheNextBox) {
    Screen& form = p().screens.frmCreateBase;
    form.focus = "Text1(5)";
    ASSERT_TRUE(form.handlers.key(p(), "Enter"));
    EXPECT_EQ(form.focus, "Text1(6)");
    ASSERT_TRUE(form.handlers.key(p(), "Enter"));
    EXPECT_EQ(form.focus, "cmdCreate");
    EXPECT_FALSE(form.handlers.key(p(), "A"));
}

TEST_F(CreateBaseTest, LabOrCalStationsAreMarked) {
    Box(kCreateLineSta).text = "cal check";
    Box(kCreateProcNum).text = "990";
    CreateBaseFile(p());
    EXPECT_TRUE(p().run.LabOrCalRun);
}

}  // namespace
}  // namespace tavo
