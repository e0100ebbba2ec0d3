#include <gtest/gtest.h>

#include "acquisition/FluorometerReader.h"
#include "acquisition/ModeOptions.h"
#include "acquisition/run_fixture.h"
#include "model/Events.h"

namespace tavo {
namespace {

using ModeOptionsTest = test::RunFixture;

TEST_F(ModeOptionsTest, ChoosingAnOptionSetsModeStepInstructionAndToolTip) {
    const struct {
        int option;
        const char* mode;
        const char* step;
        const char* instruction;
        const char* toolTip;
    } cases[] = {
        {1, "STANDARD", "Load Low Standard", "Load Standard then hit <Spacebar> or click [Read Blank]'",
         "Click to start reading the low standard"},
        {2, "COPROS", "Load Copro 3-1", "Load Copro then hit <Spacebar> or click [Read Blank]'",
         "Click to start reading the copro standard"},
        {3, "SAMPLE", "Load Station Sample",
         "Load Station Sample then hit <Spacebar> or click [Load Station Sample]'",
         "Click to start reading the sample"},
        {0, "BLANK", "Load Blank", "Load Blank then hit <Spacebar> or click [Read Blank]'",
         "Click to start reading the blank"},
    };
    for (const auto& c : cases) {
        program.run.ChartColour = kGreen;
        program.screens.frmAquire.focus.clear();
        Click(program, program.screens.frmAquire, ModeOption(program, c.option));
        EXPECT_EQ(program.run.RunMode, c.mode);
        EXPECT_EQ(Step(), c.step);
        EXPECT_EQ(Instructions(program).text, c.instruction);
        EXPECT_EQ(Command1(program).toolTip, c.toolTip);
        EXPECT_EQ(program.screens.frmAquire.focus == "Command1", c.option != 3) << c.option;
        EXPECT_EQ(program.run.ChartColour, c.option == 3 ? kMagenta : kGreen);
    }
}

TEST_F(ModeOptionsTest, TheSelectedOptionChangesNothing) {
    Step() = "Reading Begin Blank";
    Click(program, program.screens.frmAquire, ModeOption(program, 0));
    SelectModeOption(program, 0);
    EXPECT_EQ(Step(), "Reading Begin Blank");
    SelectModeOption(program, 3);
    EXPECT_TRUE(ModeOption(program, 3).checked);
    EXPECT_FALSE(ModeOption(program, 0).checked);
    EXPECT_EQ(Step(), "Load Station Sample");
    Step() = "Reading Station Sample";
    Click(program, program.screens.frmAquire, ModeOption(program, 3));
    EXPECT_EQ(Step(), "Reading Station Sample");
}

// After an automatic end blank the count stands above the minimum: choosing the standards must not
// save the blank still in the holder as the low standard with the very next reading.
TEST_F(ModeOptionsTest, ChoosingAnOptionStartsTheCountAfresh) {
    for (const bool byTheSequence : {false, true}) {
        SCOPED_TRACE(byTheSequence ? "by the sequence" : "by the analyst");
        host.portOpen = true;
        AutoreadBox(program).checked = false;
        SelectModeOption(program, 0);
        Step() = "Reading Begin Blank";
        ResetReadings(program);
        RunReadingLoop(program);
        Read(0.0050, 12);
        program.run.RunMode = "STANDBY";
        Step() = "What's Next?";
        ASSERT_GE(program.reader.ReadCount, program.reader.MinimumReads);
        AutoreadBox(program).checked = true;
        if (byTheSequence)
            SelectModeOption(program, 1);
        else
            Click(program, program.screens.frmAquire, ModeOption(program, 1));
        EXPECT_EQ(program.reader.ReadCount, 0);
        Read(0.0050);
        EXPECT_EQ(Step(), "Load Low Standard");
        EXPECT_EQ(BlankBox(program, 2).text, "0");  // as the screen set-up left it
        EXPECT_EQ(BlankBox(program, 3).text, "0");
    }
}

}  // namespace
}  // namespace tavo
