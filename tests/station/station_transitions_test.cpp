#include "station/StationTransitions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/AcquisitionScreen.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "station/LoadStation.h"
#include "station/StationFiles.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kFolder = "drives/q/quarn/2007/0707/chl/";

std::string BaseFile(const std::string& procNumber, int samples) {
    std::string text = "93.3 26.7\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n" + procNumber + "   " +
                       std::to_string(samples) + " 0.00987 2.011\r\n";
    for (int i = 0; i < samples; ++i) text += "2 " + std::to_string(10 + i) + "    3  138 8 \r\n";
    return text;
}

// Station 007 loaded from the template configuration, as after a login.
class StationTransitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        p().configuration.lines = ConfigurationTemplate();
        p().shared.TubeNum = "56";
        OpenAcquisitionScreen(p());
        p().shared.DataPath = ConfiguredDataPath(p());
        p().station.ProcNumber = "007";
        StaInfo(p(), 0).text = "007";
        t.home.Write(std::string(kFolder) + "chl007", BaseFile("007", 3));
        p().station.BaseFilePath = p().shared.DataPath + "chl007";
        LoadStation(p(), p().station.BaseFilePath);
        t.host.messages.clear();
    }
    Program& p() { return t.program; }
    std::string Line(int n) { return ConfigValue(p().configuration, n, 30); }
    test::TestProgram t;
};

TEST_F(StationTransitionsTest, RecordingAStationUpdatesTheConfigurationBelow990Only) {
    struct Case {
        std::string procNumber;
        bool recorded;
    };
    for (const Case& c : {Case{"007", true}, Case{"989", true}, Case{"990", false}, Case{"995", false}}) {
        p().configuration.lines = ConfigurationTemplate();
        std::filesystem::remove(t.home.path / "tavo.cfg");
        p().station.ProcNumber = c.procNumber;
        StaInfo(p(), 1).text = " 93.3 70.0 ";
        InitialsBox(p()).text = "PMV";
        StaInfo(p(), 9).text = "7/10/2007";
        StaInfo(p(), 10).text = "14:05";
        p().station.VialCounter = 59;
        p().run.LogStamp = "7/10/2007 8:15:30 PM";
        RecordStationInConfiguration(p());
        EXPECT_EQ(t.home.Read("tavo.cfg").substr(0, 6), "0707SL") << "tavo.cfg is written either way";
        EXPECT_EQ(Instructions(p()).text, "Saving Station " + c.procNumber);
        EXPECT_EQ(StaInfo(p(), 7).text, " 59") << c.procNumber;
        if (c.recorded) {
            EXPECT_EQ(Left(p().configuration.lines[21], 3), c.procNumber);
            EXPECT_EQ(Line(22), "93.3 70.0");
            EXPECT_EQ(Left(p().configuration.lines[27], 3), "PMV");
            EXPECT_EQ(Left(p().configuration.lines[28], 3), " 59");
            EXPECT_EQ(Line(25), "7/10/2007 14:05");
            EXPECT_EQ(Line(26), "7/10/2007 8:15:30 PM");
        } else {
            EXPECT_EQ(p().configuration.lines, ConfigurationTemplate()) << c.procNumber;
        }
    }
}

TEST_F(StationTransitionsTest, TheNextStationBeginsWithTheEndValuesOfTheLast) {
    t.home.Write(std::string(kFolder) + "chl008", BaseFile("008", 2));
    const std::vector<std::string> boxes = {"0.0412", "0.0431", "",       "",       "",
                                            "",       "1.5210", "1.5340", "5.0110", "0"};
    for (int i = 0; i < 10; ++i) BlankBox(p(), i).text = boxes[static_cast<std::size_t>(i)];
    ModeOption(p(), 0).text = "End Blank";
    ModeOption(p(), 2).text = "EndCopr";
    p().run.AwaitingRa = true;
    LoadNextStation(p());
    EXPECT_EQ(p().station.ProcNumber, "008");
    EXPECT_EQ(StaInfo(p(), 0).text, "008");
    EXPECT_EQ(p().station.BaseFilePath, "Q:\\quarn\\2007\\0707\\chl\\Chl008");
    EXPECT_EQ(Left(p().configuration.lines[21], 19), PadText("008", 19, "R"));
    EXPECT_EQ(p().station.SampleCount, 2);
    EXPECT_EQ(p().station.table.Cell(3, kColSample), "");
    EXPECT_EQ(p().station.CurrentRow, 1);
    EXPECT_FALSE(p().run.AwaitingRa);
    EXPECT_EQ(BlankBox(p(), 0).text, "0.0431");
    EXPECT_EQ(BlankBox(p(), 1).text, "0");
    EXPECT_EQ(p().run.RunBlank, "0.0431");  // the results use the blank the box shows
    EXPECT_EQ(BlankBox(p(), 6).text, "1.5340");
    EXPECT_EQ(BlankBox(p(), 7).text, "0");
    EXPECT_EQ(BlankBox(p(), 8).text, "5.0110");  // no end reading: stays
    EXPECT_EQ(BlankBox(p(), 9).text, "0");
    EXPECT_EQ(ModeOption(p(), 0).text, "Begin Blank");
    EXPECT_EQ(ModeOption(p(), 2).text, "Copros");
    EXPECT_EQ(Instructions(p()).text, "End values moved to beginning");
    // tavo.cfg on disk is not touched by the load.
    EXPECT_FALSE(t.home.Exists("tavo.cfg"));
}

TEST_F(StationTransitionsTest, WithoutAnEndBlankTheLastSavedOneIsTheBeginBlank) {
    t.home.Write(std::string(kFolder) + "chl008", BaseFile("008", 1));
    BlankBox(p(), 0).text = "0.0412";
    BlankBox(p(), 1).text = "0";
    p().run.EndBlankValue = "0.0399";
    const std::string instruction = Instructions(p()).text;
    LoadNextStation(p());
    EXPECT_EQ(BlankBox(p(), 0).text, "0.0399");
    EXPECT_EQ(Instructions(p()).text, instruction);
    EXPECT_TRUE(t.host.messages.empty());
}

TEST_F(StationTransitionsTest, ATypedProcNumberLoadsThatStation) {
    t.home.Write(std::string(kFolder) + "chl012", BaseFile("012", 1));
    StaInfo(p(), 0).text = " 12";
    p().shared.ProcNumberEdited = true;
    LoadNextStation(p());
    EXPECT_EQ(p().station.ProcNumber, "012");
    EXPECT_EQ(p().station.SampleCount, 1);
    EXPECT_FALSE(p().shared.ProcNumberEdited);
}

TEST_F(StationTransitionsTest, AnAddedSampleFollowsTheLastRow) {
    t.home.Write(std::string(kFolder) + "chl007", BaseFile("007", 12));
    p().station.VialCounter = 44;
    LoadStation(p(), p().station.BaseFilePath);
    p().station.records.SetField(16, 1, "18");
    p().station.records.SetField(16, 2, "200");
    p().station.table.SetCell(12, kColVial, "57");
    p().station.CurrentRow = 12;
    AddSample(p());
    const StationTable& table = p().station.table;
    EXPECT_EQ(p().station.CurrentRow, 13);
    EXPECT_EQ(table.Cell(13, kColVial), "58");
    EXPECT_EQ(table.Cell(13, kColSample), "19");
    EXPECT_EQ(table.Cell(13, kColDepth), "200");
    EXPECT_EQ(table.Cell(13, kColFilV), "138");
    EXPECT_EQ(table.Cell(13, kColExV), "8");
    EXPECT_EQ(p().station.records.Field(17, 0), "58");
    EXPECT_EQ(p().station.records.Field(17, 1), "19");
    EXPECT_EQ(p().station.records.Field(17, 2), "200");
    EXPECT_EQ(p().station.SampleCount, 12);
    EXPECT_EQ(p().station.VialCounter, 58);  // the next station does not repeat the vial
    EXPECT_EQ(RunStep(p()), "Load Added Sample");
    EXPECT_EQ(Command1(p()).toolTip, "Load Sample, when stable <Click>");
}

TEST_F(StationTransitionsTest, TheHundredthRowTakesNoMore) {
    p().station.CurrentRow = 100;
    p().station.table.SetCell(100, kColVial, "300");
    const std::string step = RunStep(p());
    AddSample(p());
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0].text, "100 Samples is max!  Split your samples into separate runs...");
    EXPECT_EQ(t.host.messages[0].buttons, Buttons::OK);
    EXPECT_EQ(p().station.CurrentRow, 100);
    EXPECT_EQ(RunStep(p()), step);
}

TEST_F(StationTransitionsTest, ClearingTheReadingDisplaysKeepsTheRing) {
    Screen& s = p().screens.frmAquire;
    s.At("txtStats", 1).text = "0.512";
    s.At("txtMean", 20).text = "0.5100";
    s.At("txtRead", 9).text = "0.509";
    p().reader.ReadCount = 12;
    p().reader.RingIndex = 3;
    p().reader.ReadingRing[2] = 0.5f;
    ClearReadingDisplays(p());
    EXPECT_EQ(s.At("txtStats", 1).text, "");
    EXPECT_EQ(s.At("txtMean", 20).text, "");
    EXPECT_EQ(s.At("txtRead", 9).text, "");
    EXPECT_EQ(p().reader.ReadCount, 0);
    EXPECT_EQ(p().reader.RingIndex, 0);
    EXPECT_EQ(p().reader.ReadingRing[2], 0.5f);
}

// Station 007's table held a second cast, which the save put into chl009 as chl008 is another station.
TEST_F(StationTransitionsTest, NextStationAfterASecondCastOffersTheStationItPassedBy) {
    t.home.Write(std::string(kFolder) + "chl008", BaseFile("008", 2));
    t.home.Write(std::string(kFolder) + "chl009", BaseFile("009", 2));
    t.home.Write(std::string(kFolder) + "chl010", BaseFile("010", 2));
    StationState& station = p().station;
    station.ownProcNumber = "007";
    station.castFiles = {p().shared.DataPath + "chl009"};
    station.ProcNumber = "009";
    StaInfo(p(), 0).text = "009";
    LoadNextStation(p());
    EXPECT_EQ(station.ProcNumber, "008");
    // No station passed by: the one after the last cast, as always.
    station.ownProcNumber = "008";
    station.castFiles = {p().shared.DataPath + "chl009"};
    StaInfo(p(), 0).text = "009";
    LoadNextStation(p());
    EXPECT_EQ(station.ProcNumber, "010");
}

}  // namespace
}  // namespace tavo
