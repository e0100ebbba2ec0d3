#include <gtest/gtest.h>

#include "common/Text.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "station/CtdImport.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kHeader = "drives/q/quarn/2007/0707/CTD/0707007.hdr";
constexpr const char* kMarks = "drives/q/quarn/2007/0707/mrk/0707007.mrk";

class CtdImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        p().configuration.lines = ConfigurationTemplate();
        BuildAquireScreen(p().screens.frmAquire);
        p().station.ProcNumber = "007";
    }
    Program& p() { return t.program; }
    test::TestProgram t;
};

TEST_F(CtdImportTest, NamesTheFilesAfterTheCruiseAndTheProcessingNumber) {
    EXPECT_EQ(CtdHeaderPath(p()), "Q:\\quarn\\2007\\0707\\CTD\\0707007.hdr");
    EXPECT_EQ(CtdMarkerPath(p()), "Q:\\quarn\\2007\\0707\\mrk\\0707007.mrk");
    p().station.ProcNumber = "7";
    EXPECT_EQ(CtdHeaderPath(p()), "Q:\\quarn\\2007\\0707\\CTD\\0707007.hdr");
    SetConfigValue(p().configuration, 3, "Q:", 35, "R");
    EXPECT_EQ(CtdHeaderPath(p()), "");
}

TEST_F(CtdImportTest, HeaderGivesStationCastTypeAndUploadTime) {
    t.home.Write(kHeader,
                 "* Sea-Bird header\r\n** Station: 093.3 026.7\r\n** Cast type: ROS\r\n"
                 "* System UpLoad Time = Jul 10 2007 13:20:11\r\n");
    StaInfo(p(), 1).text = "93.3 .7";
    ImportCtdHeader(p());
    EXPECT_EQ(StaInfo(p(), 1).text, "093.3 026.7");
    EXPECT_EQ(p().station.CastType, "ROS");
    EXPECT_EQ(p().configuration.lines[24].substr(0, 38), PadText("Jul 10 2007 13:20:11", 35, "R") + "24 ");
}

TEST_F(CtdImportTest, OddHeaderLinesLoadWhatTheyCanWithoutHarm) {
    std::string junk("\x01\xff\x00\x7f binary\r\n", 13);
    junk += "Station:\r\n";       // nothing after the label
    junk += "TYPE:\r\n";          // nor here
    junk += "UpLoad Time =\r\n";  // nor here
    junk += std::string(5000, 'x') + "\n";
    t.home.Write(kHeader, junk);
    p().station.CastType = "CTD";
    ImportCtdHeader(p());
    EXPECT_EQ(StaInfo(p(), 1).text, "");
    EXPECT_EQ(p().station.CastType, "");
    EXPECT_EQ(p().configuration.lines[24].substr(0, 30), std::string(30, ' '));
}

TEST_F(CtdImportTest, MissingFilesChangeNothing) {
    StaInfo(p(), 1).text = "93.3 .7";
    StaInfo(p(), 9).text = "7/9/2007";
    p().station.CastType = "ROS";
    ImportCtdHeader(p());
    ImportCtdMarks(p());
    EXPECT_EQ(StaInfo(p(), 1).text, "93.3 .7");
    EXPECT_EQ(StaInfo(p(), 9).text, "7/9/2007");
    EXPECT_EQ(p().station.CastType, "ROS");
    EXPECT_FALSE(p().station.FiltrationStamp.has_value());
}

TEST_F(CtdImportTest, FiltrationIsAnHourAfterTheLastGoodMark) {
    t.home.Write(kMarks,
                 "bottle mark 1 Jul 10 2007 12:01:00\r\n"
                 "bottle mark 2 Jul 10 2007 14:05:33\r\n"
                 "note without the word\r\n"
                 "bottle mark 3 garbled: 14:xx:yy on a bad day\r\n");
    ImportCtdMarks(p());
    EXPECT_EQ(StaInfo(p(), 9).text, "7/10/2007");
    EXPECT_EQ(StaInfo(p(), 10).text, "3:05:33 PM");
    EXPECT_EQ(p().shared.FiltrationDate, "7/10/2007");
    EXPECT_EQ(p().shared.FiltrationTime, "3:05:33 PM");
    EXPECT_EQ(*p().station.FiltrationStamp, (DateTime{2007, 7, 10, 15, 5, 33}));
}

TEST_F(CtdImportTest, ALateMarkGivesTheNextDay) {
    t.home.Write(kMarks, "mark 12  7/10/2007 11:30:00 PM\r\n");
    ImportCtdMarks(p());
    EXPECT_EQ(StaInfo(p(), 9).text, "7/11/2007");
    EXPECT_EQ(StaInfo(p(), 10).text, "12:30:00 AM");
}

}  // namespace
}  // namespace tavo
