#include "app/WhatsNextDialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/ModeOptions.h"
#include "acquisition/run_fixture.h"
#include "common/Text.h"
#include "model/Events.h"
#include "model/RunSteps.h"

namespace tavo {
namespace {

constexpr const char* kBase =
    "93.3 26.7\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n00%   1 0.5 3\r\n2 07    3  138 8 \r\n";

std::string BaseOf(const std::string& procNumber) {
    std::string text = kBase;
    return text.replace(text.find("00%"), 3, procNumber);
}

// Station 007 measured to its end, the dialog open as after the last Ra.
class WhatsNextTest : public test::RunFixture {
protected:
    WhatsNextTest() {
        home.Write("drives/x/chl/chl007", BaseOf("007"));
        home.Write("drives/x/chl/chl008", BaseOf("008"));
        StationState& station = program.station;
        station.BaseFilePath = "X:\\chl\\chl007";
        station.ReportPath = "X:\\chl\\chl007.prn";
        station.ChldbPath = "X:\\chl\\0707SLChldb.csv";
        program.shared.BackupDir = "X:\\backup\\";
        StaInfo(program, 0).text = "007";
        for (int row = 1; row <= 3; ++row) {
            station.table.SetCell(row, kColRb, "0.9000");
            station.table.SetCell(row, kColRa, "0.5000");
        }
        station.CurrentRow = 3;
        Step() = std::string(kStepWhatsNext);
        OpenWhatsNext(program);
        host.messages.clear();
    }
    Screen& Dialog() { return program.screens.frmWhatsNext; }
    Control& Choice(int index) { return Dialog().At("Option1", index); }
    void Ok(int choice) {
        Click(program, Dialog(), Choice(choice));
        Click(program, Dialog(), Dialog().At("cmdOK"));
    }
    void Double(int choice) { DblClick(program, Dialog(), Choice(choice)); }
    void FillDisplays() {
        Box("txtStats", 0).text = "12";
        Box("txtMean", 5).text = "0.5000";
        Box("txtRead", 3).text = "0.501";
        program.reader.ReadCount = 12;
    }
    bool DisplaysEmpty() {
        return Box("txtStats", 0).text.empty() && Box("txtMean", 5).text.empty() &&
               Box("txtRead", 3).text.empty() && program.reader.ReadCount == 0;
    }
};

TEST_F(WhatsNextTest, OpensWithNextStationChosenAndTheSwitchesOfTheConfiguration) {
    EXPECT_EQ(Dialog().caption, "Select What's Next");
    EXPECT_TRUE(Choice(kNextStationChoice).checked);
    EXPECT_EQ(Choice(kNextStationChoice).text, "&Next Station");
    EXPECT_EQ(Choice(kQuitChoice).toolTip, "Saves the station and sets the program into Standby mode");
    EXPECT_EQ(Dialog().focus, "cmdOK");
    EXPECT_EQ(Dialog().At("mnuPrinterSelect").text, "&Printer Select");
    const struct {
        const char* printer;
        const char* access;
        bool printerOnline, accessFile;
    } cases[] = {{"01", "01", true, true},
                 {"00", "1", false, true},
                 {"1", "", true, false},
                 {"x", "10", false, false}};
    for (const auto& c : cases) {
        SetConfig(36, c.printer);
        SetConfig(37, c.access);
        Dialog().Clear();
        LoadWhatsNext(program);
        EXPECT_EQ(Dialog().At("Check2", 0).checked, c.printerOnline) << c.printer;
        EXPECT_EQ(Dialog().At("Check2", 1).checked, c.accessFile) << c.access;
    }
    // Once built the dialog keeps the analyst's setting: opening it again reads nothing anew.
    Click(program, Dialog(), Dialog().At("Check2", 0));
    OpenWhatsNext(program);
    EXPECT_TRUE(Dialog().At("Check2", 0).checked);
}

TEST_F(WhatsNextTest, TheEndReadingChoicesSetTheModeTheStepAndTheOption) {
    const struct {
        int choice;
        bool viaOk;
        Answer answer;  // the begin-or-end question of a double click
        const char* mode;
        const char* step;
        int option;
        const char* caption;
        const char* instruction;
        bool cleared;
        int chosenAfter;
    } cases[] = {
        {kEndBlankChoice, true, Answer::No, "BLANK", "Load Blank", 0, "Begin Blank",
         "Load Blank then press <spacebar> or <click> when stable", true, kPrintSaveChoice},
        {kEndBlankChoice, false, Answer::Yes, "BLANK", "Load Blank", 0, "Begin Blank",
         "Load Blank then press <spacebar> or <click> when stable", false, kEndBlankChoice},
        {kEndBlankChoice, false, Answer::No, "BLANK", "Load Blank", 0, "End Blank",
         "Load Blank then press <spacebar> or <click> when stable", false, kEndBlankChoice},
        // The option's own instruction applies when it was not selected before.
        {kEndStandardChoice, true, Answer::No, "STANDARD", "Load Low Standard", 1, "EndStnd",
         "Load Standard then hit <Spacebar> or click [Read Blank]'", true, kEndStandardChoice},
        {kEndStandardChoice, false, Answer::No, "STANDARD", "Load Low Standard", 1, "EndStnd",
         "Load Standard then hit <Spacebar> or click [Read Blank]'", false, kEndStandardChoice},
        {kEndCoprosChoice, true, Answer::No, "COPROS", "Load Copro 3-1", 2, "EndCopr",
         "Load Copro then hit <Spacebar> or click [Read Blank]'", true, kEndCoprosChoice},
        {kEndCoprosChoice, false, Answer::Yes, "COPROS", "Load Copro 3-1", 2, "Copros",
         "Load Copro then hit <Spacebar> or click [Read Blank]'", false, kEndCoprosChoice},
    };
    for (const auto& c : cases) {
        SelectModeOption(program, 3);
        ModeOption(program, 0).text = "Begin Blank";
        FillDisplays();
        OpenWhatsNext(program);
        host.answers = {c.answer};
        if (c.viaOk)
            Ok(c.choice);
        else
            Double(c.choice);
        const std::string story = std::to_string(c.choice) + (c.viaOk ? " OK" : " double click");
        EXPECT_FALSE(Dialog().visible) << story;
        EXPECT_EQ(program.run.RunMode, c.mode) << story;
        EXPECT_EQ(Step(), c.step) << story;
        EXPECT_TRUE(ModeOption(program, c.option).checked) << story;
        EXPECT_EQ(ModeOption(program, c.option).text, c.caption) << story;
        EXPECT_EQ(Instructions(program).text, c.instruction) << story;
        EXPECT_EQ(DisplaysEmpty(), c.cleared) << story;
        EXPECT_TRUE(Choice(c.chosenAfter).checked) << story;
        host.answers.clear();
    }
}

TEST_F(WhatsNextTest, CancelAsksAndOnlyYesLeavesWithoutSaving) {
    Click(program, Dialog(), Choice(kEndCoprosChoice));
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        host.answers = {answer};
        Click(program, Dialog(), Dialog().At("cmdCancel"));
        EXPECT_TRUE(Dialog().visible);
        EXPECT_TRUE(Choice(kEndCoprosChoice).checked);
    }
    host.answers = {Answer::Yes};
    Click(program, Dialog(), Dialog().At("cmdCancel"));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, "ARE YOU SURE YOU WANT TO CANCEL/ABORT?! Y/N?");
    EXPECT_EQ(host.messages[0].title, "DUMPING DATA!!!");
    EXPECT_EQ(host.messages[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(host.messages[0].icon, Icon::Critical);
    EXPECT_FALSE(Dialog().visible);
    EXPECT_EQ(Step(), "What's Next");
    EXPECT_FALSE(home.Exists("drives/x/chl/chl007Base"));
}

TEST_F(WhatsNextTest, F5AndF7PutTheReadingWhereTheStepSays) {
    const struct {
        const char* step;
        const char* key;
        std::string focus;
        int row, column;  // row -1: the box txtBlank(column)
        int computedRow;  // the row whose results are worked out again, 0 for none
    } cases[] = {
        {"Acidify", "F5", "cmdOK", 3, kColRb, 0},
        {"Load Low Standard", "F7", "cmdOK", -1, 0, 0},
        {"Load High Standard", "F7", "cmdOK", -1, 2, 0},
        {"Load 1st Sample", "F5", "cmdOK", -1, 3, 0},
        {"What's Next", "F7", "cmdOK", 3, kColRa, 3},
        // After the end blank: the sample read last, which CurrentRow still names.
        {"What's Next?", "F5", "cmdOK", 3, kColRa, 3},
        // On a load step the sample saved last is the one before CurrentRow; with a choice focused
        // the current one. Either way the row that takes the Ra is the row computed.
        {"Load Next Sample", "F7", "cmdOK", 2, kColRa, 2},
        {"Load Next Sample", "F7", "Option1(2)", 3, kColRa, 3},
    };
    for (const auto& c : cases) {
        Step() = c.step;
        program.station.CurrentRow = 3;
        Dialog().focus = c.focus;
        Box("txtStats", 1).text = "0.612";
        Box("txtReading").text = "0.6120";
        const std::string value = std::string(c.key) == "F5" ? "0.612" : "0.6120";
        KeyPress(program, Dialog(), c.key);
        const std::string story = std::string(c.step) + " " + c.key + " " + c.focus;
        if (c.row < 0) {
            EXPECT_EQ(BlankBox(program, c.column).text, value) << story;
        } else {
            EXPECT_EQ(Cell(c.row, c.column), value) << story;
        }
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(Cell(row, kColChla).empty(), row != c.computedRow) << story;
        for (int row = 1; row <= 3; ++row) {
            program.station.table.SetCell(row, kColRb, "0.9000");
            program.station.table.SetCell(row, kColRa, "0.5000");
            program.station.table.SetCell(row, kColChla, "");
        }
    }
    Step() = "Save Rb";
    KeyPress(program, Dialog(), "F7");
    EXPECT_EQ(Cell(3, kColRa), "0.5000") << "any other step: nothing";
}

TEST_F(WhatsNextTest, NextStationByDoubleClickKeepsTheOptionsAndTheDisplays) {
    ModeOption(program, 0).text = "Begin Blank";
    FillDisplays();
    Double(kNextStationChoice);
    EXPECT_FALSE(Dialog().visible);
    EXPECT_FALSE(program.screens.frmProgress.visible);
    EXPECT_EQ(program.station.ProcNumber, "008");
    EXPECT_EQ(Step(), "Load Sample");
    EXPECT_EQ(program.run.RunMode, "SAMPLE");
    EXPECT_EQ(ModeOption(program, 0).text, "Begin Blank");
    EXPECT_FALSE(DisplaysEmpty());
    EXPECT_TRUE(home.Exists("drives/x/chl/chl007Base"));
    EXPECT_EQ(Left(program.configuration.lines[21], 3), "008") << "in memory the station being worked on";
}

TEST_F(WhatsNextTest, QuitAndPrintSaveThroughOkSaveRecordAndEndTheProgram) {
    for (int choice : {kQuitChoice, kPrintSaveChoice}) {
        program.ended = false;
        host.quit = false;
        host.portOpen = true;
        OpenWhatsNext(program);
        Ok(choice);
        EXPECT_TRUE(host.quit) << choice;
        EXPECT_EQ(host.exitCode, 0) << choice;
        EXPECT_FALSE(host.portOpen) << choice;
        EXPECT_FALSE(host.timerRunning) << choice;
        EXPECT_NE(home.Read("tavo.cfg").find("007"), std::string::npos) << choice;
        EXPECT_NE(home.Read("drives/x/chl/chl007").find("'1'   09000   05000"), std::string::npos) << choice;
        EXPECT_TRUE(WhatsNextOK(program).enabled) << choice;
    }
}

TEST_F(WhatsNextTest, PrintSaveByDoubleClickSavesAndGoesOn) {
    Double(kPrintSaveChoice);
    EXPECT_FALSE(host.quit);
    EXPECT_FALSE(Dialog().visible);
    EXPECT_EQ(program.station.ProcNumber, "007");
    EXPECT_TRUE(home.Exists("drives/x/chl/chl007.htm"));
    EXPECT_FALSE(home.Exists("tavo.cfg")) << "not recorded";
}

// The calibration window opens once a CAL run is saved and the program goes on, and for no other.
std::vector<std::string> g_calibrationsOpened;
TEST_F(WhatsNextTest, ASavedCalRunOpensItsCalibrationWindow) {
    g_calibrationsOpened.clear();
    program.windows.calibration = [](Program&, const std::string& proc) { g_calibrationsOpened.push_back(proc); };
    Double(kPrintSaveChoice);
    EXPECT_TRUE(g_calibrationsOpened.empty()) << "93.3 26.7 is no CAL run";
    StaInfo(program, 1).text = "CAL 0701";
    OpenWhatsNext(program);
    Double(kPrintSaveChoice);
    OpenWhatsNext(program);
    Ok(kNextStationChoice);
    EXPECT_EQ(program.station.ProcNumber, "008");
    EXPECT_EQ((std::vector<std::string>{"007", "007"}), g_calibrationsOpened);
}

TEST_F(WhatsNextTest, AStationThatCouldNotBeSavedLeavesTheScreenOnlyWhenTheAnalystSaysSo) {
    std::filesystem::remove_all(home.path / "drives/x/chl");
    const struct {
        int choice;
        const char* goingOn;
    } cases[] = {{kNextStationChoice, "Load the next station anyway?"},
                 {kPrintSaveChoice, "End the program anyway?"},
                 {kQuitChoice, "End the program anyway?"}};
    for (const auto& c : cases) {
        host.messages.clear();
        host.answers = {};  // Cancel at every failed write, No at the end
        OpenWhatsNext(program);
        Ok(c.choice);
        ASSERT_GE(host.messages.size(), 3u) << c.choice;
        EXPECT_EQ(host.messages[0].title,
                  "Fix file or network problem then click OK; cancel to continue without saving");
        // Cancelled, each write of the save is given up alone; the analyst is told which.
        const auto& missing = host.messages[host.messages.size() - 2];
        EXPECT_EQ(missing.title, "Station Not Saved Everywhere");
        EXPECT_TRUE(Contains(missing.text, "Station 007 was not written to the station file X:\\chl\\chl007; "
                                           "the report text file X:\\chl\\chl007.prn;"))
            << missing.text;
        EXPECT_EQ(host.messages.back().text,
                  "Station 007 was not written to its station file.  " + std::string(c.goingOn) +
                      "  No keeps the station on the screen so that it can be saved again.")
            << c.choice;
        EXPECT_TRUE(Dialog().visible) << c.choice;
        EXPECT_TRUE(WhatsNextOK(program).enabled) << c.choice;
        EXPECT_FALSE(program.screens.frmProgress.visible) << c.choice;
        EXPECT_FALSE(host.quit) << c.choice;
        EXPECT_EQ(program.station.ProcNumber, "007") << c.choice;
        EXPECT_EQ(Cell(1, kColRb), "0.9000") << c.choice;
    }
}

}  // namespace
}  // namespace tavo
