#include "app/RemarksDialog.h"

#include <gtest/gtest.h>

#include "acquisition/run_fixture.h"
#include "model/Events.h"

namespace tavo {
namespace {

class RemarksTest : public test::RunFixture {
protected:
    RemarksTest() { OpenRemarks(program); }
    Screen& Dialog() { return program.screens.frmRemarks; }
    void Remark(const std::string& text, RemarkSource source, RemarkFor target) {
        TypeText(program, Dialog(), Dialog().At("txtRemarks"), text);
        Click(program, Dialog(), Dialog().At("optSource", source));
        Click(program, Dialog(), Dialog().At("optFor", target));
        Click(program, Dialog(), Dialog().At("cmdOK"));
    }
};

TEST_F(RemarksTest, ACurrentOrLastRunRemarkGoesToTheSampleReadLastWhileTheStepNamesTheNext) {
    const struct {
        const char* step;
        RemarkFor target;
        int row;
    } cases[] = {
        {"Load Next Sample", kCurrentOrLastRun, 2},
        {"Load Next Sample", kNextSample, 3},
        // At the station's end CurrentRow still names the sample read last.
        {"What's Next", kCurrentOrLastRun, 3},
        {"What's Next?", kCurrentOrLastRun, 3},
        {"Reading Station Sample", kCurrentOrLastRun, 3},
        {"Reading Station Sample", kNextSample, 3},
    };
    for (const auto& c : cases) {
        Step() = c.step;
        program.station.CurrentRow = 3;
        EXPECT_EQ(RemarkRow(program, c.target), c.row) << c.step;
    }
}

TEST_F(RemarksTest, OkStoresEachSourceInItsCellAndRecordFieldAndStaysOpen) {
    Step() = "Load Next Sample";
    program.station.CurrentRow = 3;
    Remark("  bubble in vial  ", kReader, kCurrentOrLastRun);
    Remark("filter torn", kFilterer, kCurrentOrLastRun);
    Remark("re-read", kReader, kCurrentOrLastRun);  // replaces the first reader remark
    EXPECT_EQ(Cell(2, kColFiltCom), "filter torn");
    EXPECT_EQ(Cell(2, kColReadCom), "re-read");
    EXPECT_EQ(program.station.records.Field(2 + 4, 11), "filter torn");
    EXPECT_EQ(program.station.records.Field(2 + 4, 12), "re-read");
    EXPECT_EQ(RecordLine(program, 2, 12), "2,08,10,138,8,,,,,,,filter torn,re-read");
    EXPECT_TRUE(Dialog().visible);
    EXPECT_EQ(Dialog().At("txtRemarks").text, "re-read");
    for (int row : {1, 3}) EXPECT_EQ(Cell(row, kColReadCom), "") << row;
}

TEST_F(RemarksTest, ARemarkIsOneLineWithoutFieldSeparatorsAndBlanksAloneStoreNothing) {
    EXPECT_EQ(RemarkText("   \r\n  "), "");
    EXPECT_EQ(RemarkText("cloudy,\r\nre-filtered\t "), "cloudy;  re-filtered");
    Step() = "Reading Station Sample";
    program.station.CurrentRow = 1;
    Remark("   ", kReader, kNextSample);
    EXPECT_EQ(Cell(1, kColReadCom), "");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(RemarksTest, NoSampleBeforeTheFirstIsRefusedWithAMessage) {
    Step() = "Load Next Sample";
    program.station.CurrentRow = 1;
    Remark("late", kReader, kCurrentOrLastRun);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(Cell(0, kColReadCom), "ReadCom") << "the title row keeps its title";
}

TEST_F(RemarksTest, CancelHidesAndTheDialogKeepsItsStateForTheNextShowing) {
    TypeText(program, Dialog(), Dialog().At("txtRemarks"), "kept");
    Click(program, Dialog(), Dialog().At("optSource", kFilterer));
    Click(program, Dialog(), Dialog().At("cmdCancel"));
    EXPECT_FALSE(Dialog().visible);
    EXPECT_EQ(Cell(1, kColFiltCom), "");
    OpenRemarks(program);
    EXPECT_EQ(Dialog().At("txtRemarks").text, "kept");
    EXPECT_TRUE(Dialog().At("optSource", kFilterer).checked);
    EXPECT_TRUE(Dialog().At("optFor", kNextSample).checked);
}

}  // namespace
}  // namespace tavo
