#include <gtest/gtest.h>

#include "acquisition/Evaluation.h"
#include "acquisition/MeasurementSequence.h"
#include "acquisition/ModeOptions.h"
#include "acquisition/run_fixture.h"

namespace tavo {
namespace {

class EvaluationTest : public test::RunFixture {
protected:
    // The screen as the reader left it: the step, the count, the shown average and deviation.
    void Showing(std::string_view mode, std::string_view step, short readCount, float average,
                 std::string_view sd = "0.0005") {
        program.run.RunMode = std::string(mode);
        Step() = std::string(step);
        program.reader.ReadCount = readCount;
        program.reader.RunningMean = average;
        Box("txtReading").text = Format(average, fmt::kAverage);
        Box("txtStats", 2).text = std::string(sd);
    }
    void Answer(tavo::Answer answer) { host.answers.push_back(answer); }
};

TEST_F(EvaluationTest, ADeviationAtTheCriterionIsStableOneUnitAboveIsNot) {
    Showing("BLANK", "Save &Blank", 10, 0.005f, "0.0011");
    EvaluateReading(program);
    EXPECT_EQ(Step(), "Save &Blank");
    EXPECT_EQ(BlankBox(program, 10).text, "0.0010");
    Box("txtStats", 2).text = "0.0010";
    EvaluateReading(program);
    EXPECT_EQ(BlankBox(program, 0).text, "0.0050");
    EXPECT_EQ(program.run.RunMode, "COPROS");
    EXPECT_EQ(Step(), "Load Copro 3-1");
    EXPECT_EQ(Command1(program).toolTip, "Click to start reading the copro standard");
    EXPECT_EQ(Instructions(program).text,
              "Load Copro 3-1 and click [Start] or press <Spacebar> when stable.");
    EXPECT_EQ(program.run.ChartColour, kRed);
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALDblk"), "0.0050\r\n");
}

TEST_F(EvaluationTest, ChecksTheBlankAgainstItsLimits) {
    const struct {
        const char* fluorometer;
        float blank;
        std::vector<tavo::Answer> answers;
        std::vector<std::string> titles;
        bool saved;
    } cases[] = {
        {"AWOL-2", 0.02f, {}, {}, true},
        {"awol", 0.02f, {}, {}, true},
        {"KALDER", 0.02f, {Answer::Yes}, {"Current value > than0.01"}, true},
        {"KALDER", 0.02f, {Answer::No}, {"Current value > than0.01"}, false},
        {"KALDER", 0.0020f, {Answer::No}, {"Current value < than 0.0028!"}, false},
        {"KALDER", 0.0028f, {}, {}, true},
        {"KALDER", 0.0100f, {}, {}, true},
    };
    for (const auto& c : cases) {
        SetConfig(6, c.fluorometer);
        SelectModeOption(program, 0);
        Showing("BLANK", "Save &Blank", 10, c.blank);
        ModeOption(program, 0).text = "Begin Blank";
        host.messages.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        EvaluateReading(program);
        EXPECT_EQ(Titles(), c.titles) << c.fluorometer << " " << c.blank;
        EXPECT_EQ(program.run.RunMode, c.saved ? "COPROS" : "BLANK") << c.fluorometer << " " << c.blank;
        if (c.saved) continue;
        EXPECT_EQ(Step(), "Load Blank");
        EXPECT_EQ(program.run.ChartColour, kMagenta);
        EXPECT_EQ(Instructions(program).text, "Reload blank and click [Start] or press <Spacebar>.");
        EXPECT_EQ(program.reader.ReadCount, 0);
    }
}

TEST_F(EvaluationTest, AnEndBlankKeepsItsCountAndOpensWhatsNext) {
    ModeOption(program, 0).text = "End Blank";
    Showing("BLANK", "Save &Blank", 12, 0.005f);
    EvaluateReading(program);
    EXPECT_EQ(program.run.EndBlankValue, "0.0050");
    EXPECT_EQ(BlankBox(program, 1).text, "0.0050");
    EXPECT_EQ(Step(), "What's Next?");
    EXPECT_EQ(program.run.RunMode, "STANDBY");
    EXPECT_EQ(program.reader.ReadCount, 12);
    EXPECT_TRUE(program.screens.frmWhatsNext.visible);
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALDblk"), "0.0050\r\n");
}

TEST_F(EvaluationTest, AStandardNotAboveTheBeginBlankAsks) {
    program.run.RunBlank = "2.0000";
    Showing("STANDARD", "Save Low Standard", 10, 2.0f);
    Answer(Answer::No);
    EvaluateReading(program);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Current value <= to beginning blank!"});
    EXPECT_EQ(host.messages[0].text, "Low standard reading is too low! Save anyways? Y/N");
    EXPECT_EQ(Step(), "Load Low Standard");
    Showing("STANDARD", "Save Low Standard", 10, 2.1f);
    EvaluateReading(program);
    EXPECT_EQ(BlankBox(program, 2).text, "2.1000");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALDstd"), "2.1000\r\n");
    EXPECT_EQ(Step(), "Load High Standard");
    Showing("STANDARD", "Save High Standard", 10, 9.0f);
    EvaluateReading(program);
    EXPECT_EQ(BlankBox(program, 4).text, "9.0000");
    EXPECT_EQ(Step(), "Load 1st Sample");
    EXPECT_EQ(program.run.RunMode, "SAMPLE");
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(EvaluationTest, ACoproFarFromItsLoggedAverageAsks) {
    const struct {
        const char* step;
        int averageBox;
        const char* logged;
        float reading;
        bool asked;
    } cases[] = {
        {"Save 3-1", 12, "1.53", 1.90f, true},   {"Save 3-1", 12, "1.53", 1.80f, false},
        {"Save 3-1", 12, "0.000", 9.00f, false},  // no log yet
        {"Save 2-5", 13, "5.03", 5.50f, false},  {"Save 2-5", 13, "5.03", 5.60f, true},
    };
    for (const auto& c : cases) {
        StaInfo(program, c.averageBox).text = c.logged;
        Showing("COPROS", c.step, 10, c.reading);
        host.messages.clear();
        Answer(Answer::No);
        EvaluateReading(program);
        EXPECT_EQ(host.messages.size(), c.asked ? 1u : 0u) << c.step << " " << c.reading;
        host.answers.clear();
        if (c.asked) {
            EXPECT_EQ(host.messages[0].text, "Copro reading differs from average! Save anyways? Y/N");
            EXPECT_EQ(Step(), std::string("Load Copro ") + (c.averageBox == 12 ? "3-1" : "2-5"));
            EXPECT_EQ(program.run.ChartColour, kMagenta);
        }
    }
}

// At exactly the margin the shown numbers decide, not the width each value was held in.
TEST_F(EvaluationTest, MarginsAreJudgedOnTheShownNumbers) {
    const struct {
        const char* step;
        int averageBox;
        const char* logged;
        float reading;
        bool asked;
    } copros[] = {
        {"Save 3-1", 12, "1.5300", 1.83f, false},  {"Save 3-1", 12, "1.5300", 1.2300f, false},
        {"Save 3-1", 12, "1.5300", 1.8301f, true}, {"Save 2-5", 13, "5.0300", 5.53f, false},
        {"Save 2-5", 13, "5.0300", 4.53f, false},  {"Save 2-5", 13, "5.0300", 5.5301f, true},
    };
    for (const auto& c : copros) {
        StaInfo(program, c.averageBox).text = c.logged;
        Showing("COPROS", c.step, 10, c.reading);
        host.messages.clear();
        Answer(Answer::No);
        EvaluateReading(program);
        EXPECT_EQ(host.messages.size(), c.asked ? 1u : 0u) << c.step << " " << c.reading;
        host.answers.clear();
    }
    const struct {
        float rb;
        float ra;
        bool held;
    } ras[] = {{1.2345f, 1.3345f, false}, {1.2345f, 1.3346f, true}, {0.7f, 0.8f, false}, {0.3f, 0.4f, false}};
    for (const auto& c : ras) {
        program.run.SavedRb = c.rb;
        Showing("SAMPLE", "Reading Ra", 7, c.ra);
        GuardRaAboveRb(program);
        EXPECT_EQ(program.reader.ReadCount, c.held ? 0 : 7) << c.rb << " " << c.ra;
    }
}

TEST_F(EvaluationTest, TheSecondCoproLeadsToTheSamplesOption) {
    Showing("COPROS", "Save 2-5", 10, 5.0f);
    EvaluateReading(program);
    EXPECT_EQ(BlankBox(program, 8).text, "5.0000");
    EXPECT_EQ(FileText("drives/x/chl/0707SLKALD2-5"), "5.0000\r\n");
    EXPECT_TRUE(ModeOption(program, 3).checked);
    EXPECT_EQ(program.run.RunMode, "SAMPLE");
    EXPECT_EQ(Step(), "Load Station Sample");
    EXPECT_EQ(Instructions(program).text,
              "Load Station Sample then hit <Spacebar> or click [Load Station Sample]'");
    EXPECT_EQ(program.run.ChartColour, kRed);
    EXPECT_EQ(program.reader.ReadCount, 0);
}

TEST_F(EvaluationTest, ASampleBelowTheBlankAsksAndNoKeepsTheSaveStep) {
    BlankBox(program, 0).text = "0.0123";
    Showing("SAMPLE", "Save Rb", 10, 0.0123f);
    EvaluateReading(program);  // equal to the blank: no question
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Step(), "Acidify");
    EXPECT_EQ(Cell(1, kColRb), "0.0123");
    Showing("SAMPLE", "Save Rb", 10, 0.0122f);
    Answer(Answer::No);
    EvaluateReading(program);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Sample Reading is Lower than Blank!"});
    EXPECT_EQ(Step(), "Save Rb");
    EXPECT_EQ(program.reader.ReadCount, 1);
}

TEST_F(EvaluationTest, AnAutomaticRaNeedsFiveMoreReads) {
    program.run.SavedRb = 0.9f;
    program.run.AwaitingRa = true;
    program.station.table.SetCell(1, kColRb, "0.9000");
    Showing("SAMPLE", "Save Ra", 14, 0.5f);
    EvaluateReading(program);
    EXPECT_EQ(Step(), "Save Ra");
    program.reader.ReadCount = 15;
    program.run.RaAboveRbAllowed = true;
    EvaluateReading(program);
    EXPECT_EQ(Cell(1, kColRa), "0.5000");
    EXPECT_EQ(Step(), "Load Next Sample");
    EXPECT_EQ(Instructions(program).text,
              "Load the next Station Sample and click [Start] or press <Spacebar>.");
    EXPECT_FALSE(program.run.AwaitingRa);
    EXPECT_FALSE(program.run.RaAboveRbAllowed);
    EXPECT_EQ(Cell(1, kColAcidR), "1.80");
}

TEST_F(EvaluationTest, RaAboveRbIsAskedAndOnlyYesSaves) {
    program.run.SavedRb = 0.5f;
    Showing("SAMPLE", "Save Ra", 15, 0.6f);
    Answer(Answer::No);
    EvaluateReading(program);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Ra > Rb!"});
    EXPECT_EQ(host.messages[0].icon, Icon::None);
    EXPECT_EQ(Step(), "Reading Ra");
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_EQ(Instructions(program).text, "Ra is > than Rb.  Manual save is required or wait till Ra < Rb.");
    Showing("SAMPLE", "Save Ra", 15, 0.6f);
    Answer(Answer::Yes);
    EvaluateReading(program);
    EXPECT_EQ(Cell(1, kColRa), "0.6000");
}

TEST_F(EvaluationTest, HoldsTheRaCountWhileTheAverageIsWellAboveRb) {
    program.run.SavedRb = 0.5f;
    Showing("SAMPLE", "Reading Ra", 7, 0.65f);
    GuardRaAboveRb(program);
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_EQ(Instructions(program).text,
              "Ra greater than Rb... Wait...\r\nor press spacebar to accept Ra value.");
    EXPECT_EQ(Command1(program).toolTip, "Wait for minimum number of reads");
    program.run.RaAboveRbAllowed = true;
    program.reader.ReadCount = 7;
    GuardRaAboveRb(program);
    EXPECT_EQ(program.reader.ReadCount, 7);
    Showing("SAMPLE", "Reading Ra", 7, 0.59f);
    program.run.RaAboveRbAllowed = false;
    GuardRaAboveRb(program);
    EXPECT_EQ(program.reader.ReadCount, 7);
}

TEST_F(EvaluationTest, AnRaAllowedAboveRbCountsOnAndIsStillAskedAtTheSave) {
    program.reader.ReadsToAverage = 5;  // the ring shows the true average before the count is in
    program.run.RunMode = "SAMPLE";
    Step() = "Load Next Sample";
    PressAction(program);
    Read(0.9, 10);  // Rb saved by itself
    ASSERT_EQ(Step(), "Acidify");
    PressAction(program);
    ASSERT_EQ(Step(), "Reading Ra");
    Read(1.05, 12);  // 0.15 above Rb: held back
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_EQ(Step(), "Reading Ra");
    program.run.RaAboveRbAllowed = true;
    Read(1.05, 10);
    EXPECT_EQ(Step(), "Save Ra");
    EXPECT_TRUE(host.messages.empty());
    Answer(Answer::Yes);
    Read(1.05, 5);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Ra > Rb!"});
    EXPECT_EQ(Cell(1, kColRa), "1.0500");
    EXPECT_EQ(Step(), "Load Next Sample");
    EXPECT_FALSE(program.run.RaAboveRbAllowed);
}

TEST_F(EvaluationTest, EndStandardsAndEndCoprosGoIntoTheirEndBoxes) {
    const struct {
        const char* mode;
        const char* step;
        int option;
        const char* caption;
        bool samplesAlreadySelected;
        int box;
        const char* file;
        const char* modeAfter;
        const char* stepAfter;
    } cases[] = {
        {"STANDARD", "Save High Standard", 1, "EndStnd", false, 5, "std", "STANDBY", "Save High Standard"},
        // The samples option is selected last: its effects replace the standby.
        {"COPROS", "Save 2-5", 2, "EndCopr", false, 9, "2-5", "SAMPLE", "Load Station Sample"},
        {"COPROS", "Save 2-5", 2, "EndCopr", true, 9, "2-5", "STANDBY", "Save 2-5"},
    };
    for (const auto& c : cases) {
        program.screens.frmWhatsNext.visible = false;
        SelectModeOption(program, c.samplesAlreadySelected ? 3 : c.option);
        ModeOption(program, c.option).text = c.caption;
        Showing(c.mode, c.step, 10, 7.0f);
        EvaluateReading(program);
        EXPECT_EQ(BlankBox(program, c.box).text, "7.0000") << c.step;
        const std::string file = std::string("drives/x/chl/0707SLKALD") + c.file;
        EXPECT_EQ(FileText(file), "7.0000\r\n") << c.step;
        EXPECT_TRUE(program.screens.frmWhatsNext.visible) << c.step;
        EXPECT_EQ(program.run.RunMode, c.modeAfter) << c.step;
        EXPECT_EQ(Step(), c.stepAfter) << c.step;
        EXPECT_EQ(program.reader.ReadCount, 0) << c.step;
        std::filesystem::remove(home.path / file);
    }
}

TEST_F(EvaluationTest, DetectsTheAcidAndTheFallingSignal) {
    program.run.SavedRb = 0.9f;
    Showing("SAMPLE", "Acidify", 0, 0.9f, "0.0600");
    EvaluateReading(program);
    EXPECT_EQ(Step(), "Acidify");
    Box("txtStats", 2).text = "0.0700";
    EvaluateReading(program);
    EXPECT_EQ(Step(), "Acidified");
    EvaluateReading(program);
    EXPECT_EQ(Step(), "Acidified");
    Box("txtReading").text = "0.8000";
    EvaluateReading(program);
    EXPECT_EQ(Step(), "Reading Ra");
    EXPECT_EQ(Instructions(program).text, "Reading acidified sample...");
    EXPECT_EQ(program.reader.ReadCount, 0);
}

TEST_F(EvaluationTest, ShowsTheSaveCriterionOrAnUnsettledLoad) {
    Showing("SAMPLE", "Reading Station Sample", 3, 0.9f);
    EvaluateReading(program);
    EXPECT_EQ(Command1(program).toolTip, "When SD <= 0.001, mean value will be saved.");
    SetConfig(14, "0.0005");
    EvaluateReading(program);
    EXPECT_EQ(Command1(program).toolTip, "When SD <= 0.0005, mean value will be saved.");
    EXPECT_EQ(BlankBox(program, 10).text, "0.0005");
    Showing("SAMPLE", "Load Next Sample", 0, 0.9f, "0.0700");
    EvaluateReading(program);
    EXPECT_EQ(program.run.ChartColour, kMagenta);
}

}  // namespace
}  // namespace tavo
