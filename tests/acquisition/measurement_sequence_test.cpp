#include <gtest/gtest.h>

#include "acquisition/MeasurementSequence.h"
#include "acquisition/ModeOptions.h"
#include "acquisition/StripChart.h"
#include "acquisition/run_fixture.h"
#include "app/ReplaceReading.h"
#include "app/RunButtons.h"
#include "cruisedb/CruiseDatabase.h"
#include "output/CruiseRecord.h"
#include "output/RowTexts.h"
#include "station/StationFiles.h"

namespace tavo {
namespace {

class SequenceTest : public test::RunFixture {
protected:
    void SetUp() override { AutoreadBox(program).checked = false; }

    // Presses the action, then sends count readings of value.
    void PressAndRead(double value, int count) {
        PressAction(program);
        Read(value, count);
    }
    void StartSample(double value = 0.9) {
        program.run.RunMode = "SAMPLE";
        Step() = "Load Next Sample";
        PressAndRead(value, 10);
    }
};

TEST_F(SequenceTest, StartOpensThePortStartsTheLogAndReadsTheBeginBlank) {
    host.now = DateTime{2007, 7, 10, 14, 5, 33};
    PressAction(program);
    EXPECT_EQ(host.openedPorts, std::vector<std::string>{"/dev/ttyS0"});
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(program.run.LogStamp, "7/10/2007 2:05:33 PM");
    EXPECT_EQ(Step(), "Reading Begin Blank");
    EXPECT_EQ(ModeOption(program, 0).text, "Begin Blank");
    EXPECT_EQ(Instructions(program).text, "Reading initial blank");
    EXPECT_EQ(Command1(program).toolTip, "Wait for the min number of reads...");
    EXPECT_EQ(program.run.ChartColour, kGreen);
    EXPECT_TRUE(program.reader.loopRunning);
}

TEST_F(SequenceTest, APortThatDoesNotOpenIsToldAndTheRunGoesOn) {
    host.portFails = true;
    PressAction(program);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              " CommPort1 (/dev/ttyS0) is not talking, fix then restart.\nNo such device.");
    EXPECT_EQ(host.messages[0].title, "");
    EXPECT_EQ(host.messages[0].buttons, Buttons::OK);
    EXPECT_FALSE(host.quit);
    EXPECT_EQ(Step(), "Reading Begin Blank");
    RunPass(program);  // retried quietly: the analyst has been told
    EXPECT_EQ(host.messages.size(), 1u);
    host.portFails = false;
    Read(0.01);
    EXPECT_EQ(program.reader.ReadCount, 1);
}

TEST_F(SequenceTest, OffersTheBlankSaveWithTheTenthCountedReadAndSavesTheBeginBlank) {
    PressAndRead(0.0123, 9);
    EXPECT_EQ(Step(), "Reading Begin Blank");
    Read(0.0123);
    EXPECT_EQ(Step(), "Save &Blank");
    EXPECT_EQ(Command1(program).toolTip, "Click to Save Blank");
    PressAction(program);
    EXPECT_EQ(program.run.RunBlank, "0.0123");
    EXPECT_EQ(BlankBox(program, 0).text, "0.0123");
    EXPECT_EQ(program.run.RunMode, "COPROS");
    EXPECT_EQ(Step(), "Load Copro 3-1");
    EXPECT_TRUE(ModeOption(program, 2).checked);
    EXPECT_EQ(Instructions(program).text, "Load Copro 3-1 and click [Start] or press <Spacebar>.");
    EXPECT_EQ(Command1(program).toolTip, "Click to Start reading the low standard");
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SLKALDblk"));  // the manual blank save is not logged
}

TEST_F(SequenceTest, APressWhileReadingOnlyAsksToWaitInStandardAndCoproModes) {
    const char* cases[][2] = {{"STANDARD", "Reading Low Standard"}, {"COPROS", "Reading 3-1"}};
    for (const auto& c : cases) {
        program.run.RunMode = c[0];
        Step() = c[1];
        SetInstruction(program, "");
        PressAction(program);
        EXPECT_EQ(Instructions(program).text, "Wait! Read minimum number of reads before save...") << c[0];
        EXPECT_EQ(Step(), c[1]);
    }
    program.run.RunMode = "SAMPLE";
    Step() = "Reading Station Sample";
    SetInstruction(program, "x");
    PressAction(program);
    EXPECT_EQ(Instructions(program).text, "x");
}

TEST_F(SequenceTest, WalksTheCoprosIntoTheFirstSample) {
    program.run.RunMode = "COPROS";
    Step() = "Load Copro 3-1";
    PressAndRead(1.5, 10);
    EXPECT_EQ(Step(), "Save 3-1");
    EXPECT_EQ(Command1(program).toolTip, "Click to Save Reading of 3-1");
    PressAction(program);
    EXPECT_EQ(BlankBox(program, 6).text, "1.5000");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD3-1"), "1.5000\r\n");
    EXPECT_EQ(Step(), "Load Copro 2-5");
    EXPECT_EQ(Command1(program).toolTip, "Click to Start reading Copro 2-5");
    PressAndRead(5.0, 10);
    EXPECT_EQ(Step(), "Save 2-5");
    PressAction(program);
    EXPECT_EQ(BlankBox(program, 8).text, "5.0000");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD2-5"), "5.0000\r\n");
    EXPECT_EQ(program.run.RunMode, "SAMPLE");
    EXPECT_EQ(Step(), "Load 1st Sample");
    EXPECT_TRUE(ModeOption(program, 3).checked);
    EXPECT_EQ(program.run.ChartColour, kMagenta);
    EXPECT_EQ(Instructions(program).text,
              "Load the first Station Sample and click [Start] or press <Spacebar>.");
}

TEST_F(SequenceTest, AnEndCoproIsLoggedInItsFileAndOpensWhatsNext) {
    program.run.RunMode = "COPROS";
    ModeOption(program, 2).text = "EndCopr";
    Step() = "Load Copro 2-5";
    PressAndRead(5.0, 10);
    PressAction(program);
    EXPECT_EQ(BlankBox(program, 9).text, "5.0000");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD2-5"), "5.0000\r\n");
    EXPECT_EQ(program.run.RunMode, "STANDBY");
    EXPECT_EQ(Step(), "What's Next");
    EXPECT_TRUE(program.screens.frmWhatsNext.visible);
    EXPECT_EQ(program.reader.ReadCount, 0);
}

TEST_F(SequenceTest, SavesTheSolidStandardsAndGoesToTheFirstSample) {
    program.run.RunMode = "STANDARD";
    PressAction(program);
    EXPECT_EQ(Step(), "Load Low Standard");
    PressAndRead(2.0, 10);
    EXPECT_EQ(Step(), "Save Low Standard");
    PressAction(program);
    EXPECT_EQ(BlankBox(program, 2).text, "2.0000");
    EXPECT_EQ(Step(), "Load High Standard");
    EXPECT_EQ(Instructions(program).text,
              "Flip the standard 180deg to High...\r\nWait for lcd \"OVER\" to become numeric \r\nthen press "
              "<pressbar> or click [Load...]");
    PressAndRead(8.0, 10);
    EXPECT_EQ(Step(), "Save High Standard");
    PressAction(program);
    EXPECT_EQ(BlankBox(program, 4).text, "8.0000");
    EXPECT_EQ(Step(), "Load 1st Sample");
    EXPECT_EQ(program.run.RunMode, "SAMPLE");
    EXPECT_TRUE(ModeOption(program, 2).checked);
    EXPECT_EQ(Command1(program).toolTip, "Click to read Copro1");
}

TEST_F(SequenceTest, AnEndHighStandardWaitsInStandbyWithoutALogLine) {
    program.run.RunMode = "STANDARD";
    ModeOption(program, 1).text = "EndStnd";
    Step() = "Load High Standard";
    PressAndRead(8.0, 10);
    PressAction(program);
    EXPECT_EQ(BlankBox(program, 5).text, "8.0000");
    EXPECT_EQ(program.run.RunMode, "STANDBY");
    EXPECT_TRUE(program.screens.frmWhatsNext.visible);
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SLKALDstd"));
    PressAction(program);  // nothing left to save
    EXPECT_EQ(Step(), "Save High Standard");
    // The save step goes on counting; a press then must not take the standard for a blank.
    program.run.RunBlank = "0.0050";
    ModeOption(program, 0).text = "End Blank";
    const std::string beginBox = BlankBox(program, 0).text;
    const std::string endBox = BlankBox(program, 1).text;
    Read(8.0, 10);
    PressAction(program);
    PressAction(program);
    ModeOption(program, 0).text = "Begin Blank";
    PressAction(program);
    EXPECT_EQ(program.run.RunBlank, "0.0050");
    EXPECT_EQ(program.run.EndBlankValue, "");
    EXPECT_EQ(BlankBox(program, 0).text, beginBox);
    EXPECT_EQ(BlankBox(program, 1).text, endBox);
    EXPECT_EQ(program.run.RunMode, "STANDBY");
    EXPECT_EQ(Step(), "Save High Standard");
}

TEST_F(SequenceTest, SavesRbThenWaitsForTheAcid) {
    StartSample(0.9);
    EXPECT_EQ(ModeOption(program, 0).text, "End Blank");
    EXPECT_EQ(ModeOption(program, 2).text, "EndCopr");
    EXPECT_EQ(Step(), "Save Rb");
    EXPECT_TRUE(program.run.AwaitingRa);
    PressAction(program);
    EXPECT_EQ(Step(), "Acidify");
    EXPECT_EQ(Cell(1, kColRb), "0.9000");
    EXPECT_EQ(program.station.records.Field(5, 7), "0.9000");
    EXPECT_FLOAT_EQ(program.run.SavedRb, 0.9f);
    EXPECT_EQ(program.run.ChartColour, kBlue);
    EXPECT_EQ(Instructions(program).text, "ACIDIFY - ONE squirt 10% HCL using Repipettor");
    EXPECT_EQ(host.pauses, std::vector<int>{3000});
    EXPECT_EQ(Box("txtStats", 0).text, "");
    Read(0.8, 3);
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_EQ(ChartOf(program).Values()[static_cast<std::size_t>(ChartOf(program).NextSlot() + 100) % 101],
              0.8f);
}

TEST_F(SequenceTest, SavesRaLogsTheSampleComputesItAndMovesOn) {
    program.run.RunBlank = "0.1000";
    StartSample(0.9);
    PressAction(program);  // Save Rb
    PressAction(program);  // Acidify
    EXPECT_EQ(Step(), "Reading Ra");
    Read(0.5, 10);
    EXPECT_EQ(Step(), "Save Ra");
    PressAction(program);
    EXPECT_EQ(Cell(1, kColRa), "0.5000");
    EXPECT_EQ(Cell(1, kColAcidR), "2.00");
    EXPECT_EQ(program.station.CurrentRow, 2);
    EXPECT_EQ(Step(), "Load Next Sample");
    EXPECT_EQ(program.run.ChartColour, kRed);
    EXPECT_FALSE(program.run.AwaitingRa);
    EXPECT_EQ(FileText("drives/x/chl/chl007.csv"),
              std::string(kReadingLogHeader) + "\r\n2,07,10,138,8,,,0.9000,0.5000,,,,\r\n");
    EXPECT_EQ(FileText("drives/x/backup/chl007.tmp"), "2,07,10,138,8,,,0.9000,0.5000,,,,,**\r\n");
}

TEST_F(SequenceTest, RbAndRaKeepTheClocksTimeOfTheirSaveIntoTheCruiseDatabase) {
    program.run.RunBlank = "0.1000";
    StartSample(0.9);
    host.now = DateTime{2007, 7, 10, 14, 5, 33};
    PressAction(program);  // Save Rb
    PressAction(program);  // Acidify
    Read(0.5, 10);
    host.now = DateTime{2007, 7, 10, 14, 7, 2};
    PressAction(program);  // Save Ra
    const ReadTimes& times = program.station.readTimes[1];
    EXPECT_EQ(times.rb, (DateTime{2007, 7, 10, 14, 5, 33}));
    EXPECT_EQ(times.ra, (DateTime{2007, 7, 10, 14, 7, 2}));
    EXPECT_FALSE(program.station.readTimes[2].rb);

    CruiseStation station;
    station.cruise = "0707SL";
    station.procNumber = "007";
    for (int row = 1; row <= 2; ++row)
        station.samples.push_back(
            CruiseSampleOfRow(row, TrimmedRowTexts(program.station.table, row),
                              program.station.readTimes[static_cast<std::size_t>(row)]));
    const auto file = home.path / "0707SL.sqlite";
    WriteCruiseStations(*OpenCruiseDatabase(file), {station});
    const auto stored = ReadCruiseStations(file);
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(stored[0].samples.size(), 2u);
    EXPECT_EQ(stored[0].samples[0].rbTime, "2007-07-10T14:05:33");
    EXPECT_EQ(stored[0].samples[0].raTime, "2007-07-10T14:07:02");
    EXPECT_EQ(stored[0].samples[1].rbTime, "");  // not read: NULL
    EXPECT_EQ(stored[0].samples[1].raTime, "");

    // F5 puts a new Ra in the row at its own time; a new station knows no times.
    Step() = "Load Next Sample";
    host.now = DateTime{2007, 7, 10, 14, 9, 0};
    ReplaceLastRecorded(program, "0.5100");
    EXPECT_EQ(Cell(1, kColRa), "0.5100");
    EXPECT_EQ(program.station.readTimes[1].ra, (DateTime{2007, 7, 10, 14, 9, 0}));
    EXPECT_EQ(program.station.readTimes[1].rb, (DateTime{2007, 7, 10, 14, 5, 33}));
    ClearStation(program);
    EXPECT_FALSE(program.station.readTimes[1].rb);
    EXPECT_FALSE(program.station.readTimes[1].ra);
}

TEST_F(SequenceTest, ASkippedSampleHasNoReadTimeForItsSkippedReadings) {
    program.run.RunBlank = "0.1000";
    StartSample(0.9);
    host.now = DateTime{2007, 7, 10, 14, 5, 33};
    PressAction(program);  // Save Rb
    SkipCurrent(program);
    EXPECT_EQ(Cell(1, kColRa), "-99.000");
    EXPECT_EQ(program.station.readTimes[1].rb, (DateTime{2007, 7, 10, 14, 5, 33}));
    EXPECT_FALSE(program.station.readTimes[1].ra);
    const CruiseSampleRow row =
        CruiseSampleOfRow(1, TrimmedRowTexts(program.station.table, 1), program.station.readTimes[1]);
    EXPECT_EQ(row.rbTime, "2007-07-10T14:05:33");
    EXPECT_EQ(row.raTime, "");
}

TEST_F(SequenceTest, TheLastSampleOpensWhatsNextAndKeepsItsRow) {
    program.station.CurrentRow = 3;
    StartSample(0.9);
    PressAction(program);
    PressAction(program);
    Read(0.5, 10);
    PressAction(program);
    EXPECT_EQ(program.station.CurrentRow, 3);
    EXPECT_EQ(Step(), "What's Next");
    EXPECT_TRUE(program.screens.frmWhatsNext.visible);
    EXPECT_EQ(program.screens.frmWhatsNext.caption, "Select What's Next");
    EXPECT_EQ(Cell(3, kColAcidR), "1.80");  // the row itself: the step is "What's Next"
}

TEST_F(SequenceTest, AfterTheRunsEndStartLeadsToTheNextBeginBlank) {
    program.run.RunMode = "STANDBY";
    host.timerRunning = true;
    PressAction(program);
    EXPECT_EQ(Step(), "Load Begin Blank");
    EXPECT_EQ(ModeOption(program, 0).text, "Load Blank");
    EXPECT_EQ(program.run.RunMode, "BLANK");
    EXPECT_FALSE(host.timerRunning);
    PressAction(program);
    EXPECT_EQ(Step(), "Reading Begin Blank");
    EXPECT_EQ(ModeOption(program, 0).text, "Begin Blank");
    EXPECT_TRUE(host.timerRunning);
}

TEST_F(SequenceTest, AManualEndBlankWaitsInStandby) {
    ModeOption(program, 0).text = "End Blank";
    Step() = "Load Blank";
    PressAction(program);
    EXPECT_EQ(Step(), "Read Blank");
    Read(0.005, 10);
    PressAction(program);
    EXPECT_EQ(program.run.EndBlankValue, "0.0050");
    EXPECT_EQ(BlankBox(program, 1).text, "0.0050");
    EXPECT_EQ(Step(), "What's Next?");
    EXPECT_EQ(program.run.RunMode, "STANDBY");
    EXPECT_TRUE(program.screens.frmWhatsNext.visible);
    Read(0.006);
    EXPECT_EQ(Step(), "What's Next?");
}

TEST_F(SequenceTest, MarksALabOrCalibrationRun) {
    StaInfo(program, 1).text = "cal check";
    PressAction(program);
    EXPECT_TRUE(program.run.LabOrCalRun);
}

}  // namespace
}  // namespace tavo
