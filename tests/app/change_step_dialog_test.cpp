#include "app/ChangeStepDialog.h"

#include <gtest/gtest.h>

#include "acquisition/run_fixture.h"
#include "model/Events.h"

namespace tavo {
namespace {

class ChangeStepTest : public test::RunFixture {
protected:
    ChangeStepTest() {
        Step() = "Save Ra";
        program.run.RunMode = "SAMPLE";
        program.run.ChartColour = kRed;
        program.run.AwaitingRa = true;
        program.reader.ReadCount = 12;
        program.reader.RingIndex = 4;
        OpenChangeStep(program);
    }
    Screen& Dialog() { return program.screens.frmChangeStep; }
    void Press(const char* button) { Click(program, Dialog(), Dialog().At(button)); }
};

TEST_F(ChangeStepTest, EachChoicePutsTheRunIntoItsStep) {
    const struct {
        int choice;
        const char* step;
        const char* mode;
        Rgb colour;
        bool awaitingRa;
    } cases[] = {
        {kChoiceStart, "&Start", "STANDBY", kMagenta, false},
        {kChoiceLoadBlank, "Load Blank", "BLANK", kMagenta, false},
        {kChoiceReadBlank, "Reading Blank", "BLANK", kGreen, false},
        {kChoiceLoadCopro, "Load Copro 3-1", "COPROS", kMagenta, false},
        {kChoiceReadCopro, "Reading 3-1", "COPROS", kGreen, false},
        {kChoiceLoadSample, "Load Station Sample", "SAMPLE", kMagenta, false},
        {kChoiceReadRb, "Read Rb", "SAMPLE", kGreen, false},
        {kChoiceReadRa, "Read Ra", "SAMPLE", kBlue, true},
    };
    for (const auto& c : cases) {
        OpenChangeStep(program);
        EXPECT_TRUE(Dialog().At("Option1", kChoiceLoadSample).checked) << "every opening starts afresh";
        program.reader.ReadCount = 12;
        program.reader.RingIndex = 4;
        program.run.AwaitingRa = true;
        Click(program, Dialog(), Dialog().At("Option1", c.choice));
        host.messages.clear();
        Press("cmdReset");
        EXPECT_EQ(Step(), c.step);
        EXPECT_EQ(program.run.RunMode, c.mode);
        EXPECT_EQ(program.run.ChartColour, c.colour) << c.step;
        EXPECT_EQ(program.run.AwaitingRa, c.awaitingRa) << c.step;
        EXPECT_EQ(program.reader.ReadCount, 0);
        EXPECT_EQ(program.reader.RingIndex, 0);
        EXPECT_FALSE(Dialog().visible);
        ASSERT_EQ(host.messages.size(), c.choice == kChoiceStart ? 1u : 0u) << c.step;
        if (c.choice == kChoiceStart) EXPECT_EQ(host.messages[0].text, kStoppedMessage);
    }
}

TEST_F(ChangeStepTest, CancelChangesNothing) {
    Click(program, Dialog(), Dialog().At("Option1", kChoiceReadRa));
    Press("cmdCancel");
    EXPECT_FALSE(Dialog().visible);
    EXPECT_EQ(Step(), "Save Ra");
    EXPECT_EQ(program.run.ChartColour, kRed);
    EXPECT_EQ(program.reader.ReadCount, 12);
    EXPECT_TRUE(program.run.AwaitingRa);
}

TEST_F(ChangeStepTest, StartLeavesTheStationAsItWas) {
    program.station.table.SetCell(2, kColRb, "1.2345");
    StaInfo(program, 1).text = "93.3 26.7";
    Click(program, Dialog(), Dialog().At("Option1", kChoiceStart));
    Press("cmdReset");
    EXPECT_EQ(Cell(2, kColRb), "1.2345");
    EXPECT_EQ(StaInfo(program, 1).text, "93.3 26.7");
    EXPECT_EQ(host.messages.at(0).buttons, Buttons::OK);
}

// Before the first press of "&Start" nothing has opened the port: a reading step chosen then opens it.
TEST_F(ChangeStepTest, AReadingStepChosenBeforeTheRunStartedReadsAtOnce) {
    for (const int choice : {kChoiceReadRb, kChoiceReadRa}) {
        host.CloseSerial();
        host.StopLogTimer();
        program.reader.loopRunning = false;
        Step() = "&Start";
        OpenChangeStep(program);
        Click(program, Dialog(), Dialog().At("Option1", choice));
        Press("cmdReset");
        EXPECT_TRUE(host.SerialIsOpen()) << choice;
        EXPECT_TRUE(host.LogTimerRunning());
        EXPECT_TRUE(program.reader.loopRunning);
        EXPECT_EQ(program.run.AwaitingRa, choice == kChoiceReadRa);
        Read(0.9, 3);
        EXPECT_EQ(program.reader.ReadCount, 3) << "the readings count";
    }
    // A port that will not open is said; the step stays for another try.
    host.CloseSerial();
    program.reader.loopRunning = false;
    host.portFails = true;
    host.messages.clear();
    OpenChangeStep(program);
    Click(program, Dialog(), Dialog().At("Option1", kChoiceReadRb));
    Press("cmdReset");
    EXPECT_FALSE(host.SerialIsOpen());
    EXPECT_EQ(Step(), "Read Rb");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("not talking"), std::string::npos) << host.messages[0].text;
}

}  // namespace
}  // namespace tavo
