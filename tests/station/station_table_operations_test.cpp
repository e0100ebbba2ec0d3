#include <gtest/gtest.h>

#include "model/AquireScreen.h"
#include "station/StationTableOperations.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

class StationTableTest : public ::testing::Test {
protected:
    void SetUp() override { BuildAquireScreen(t.program.screens.frmAquire); }
    StationState& station() { return t.program.station; }
    test::TestProgram t;
};

TEST_F(StationTableTest, FreshGridShowsBoldTitlesAndGreyCellsBesideRbAndRa) {
    SetUpGrid(t.program);
    for (int column = 0; column < kTableColumns; ++column) {
        EXPECT_EQ(station().table.Cell(0, column), kColumnTitles[static_cast<std::size_t>(column)]);
        EXPECT_TRUE(GridCellBold(0, column));
        EXPECT_FALSE(GridCellBold(1, column));
        EXPECT_FALSE(GridCellBackground(0, column).has_value());
        const bool measured = column == kColRb || column == kColRa;
        EXPECT_EQ(GridCellBackground(100, column).has_value(), !measured) << column;
    }
    EXPECT_EQ(*GridCellBackground(1, kColVial), (Rgb{0xE0, 0xE0, 0xE0}));
    EXPECT_EQ(kGridColumnTwips[kColAcidR], 700);
    EXPECT_EQ(kGridColumnTwips[kColFiltCom], 0);
    EXPECT_EQ(station().table.Cell(100, kColReadCom), "");
}

TEST_F(StationTableTest, SetUpGridKeepsTheCellTexts) {
    station().table.SetCell(3, kColRb, "1.2345");
    SetUpGrid(t.program);
    EXPECT_EQ(station().table.Cell(3, kColRb), "1.2345");
}

TEST_F(StationTableTest, WritesOutsideTheTableAreRefused) {
    EXPECT_FALSE(WriteCell(t.program, 101, 0, "x"));
    EXPECT_FALSE(WriteCell(t.program, 1, 14, "x"));
    EXPECT_FALSE(WriteCell(t.program, -1, 0, "x"));
    EXPECT_FALSE(station().records.SetField(105, 0, "x"));
    EXPECT_FALSE(station().records.SetField(5, 14, "x"));
    EXPECT_TRUE(WriteCell(t.program, 100, 13, "x"));
    EXPECT_EQ(station().table.currentRow, 100);
    EXPECT_EQ(station().table.currentColumn, 13);
}

TEST_F(StationTableTest, RecordLineOfAFreshSampleAfterRbAndRa) {
    const char* fields[] = {"2", "07", "3", "138", "8"};
    for (int f = 0; f < 5; ++f) station().records.SetField(5, f, fields[f]);
    station().records.SetField(5, 7, "1.2345");
    station().records.SetField(5, 8, "0.6543");
    EXPECT_EQ(RecordLine(t.program, 1, 12), "2,07,3,138,8,,,1.2345,0.6543,,,,");
    EXPECT_EQ(RecordLine(t.program, 1, 8), "2,07,3,138,8,,,1.2345,0.6543");
    EXPECT_EQ(RecordLine(t.program, 1, 40), RecordLine(t.program, 1, 13));  // no field past the 14th
}

TEST_F(StationTableTest, LastSavedRowFollowsTheStep) {
    station().CurrentRow = 4;
    const std::pair<const char*, int> cases[] = {
        {"Load Next Sample", 3}, {"What's Next", 4}, {"What's Next?", 4}, {"&Start", 4}, {"Save Rb", 3}};
    for (const auto& [step, row] : cases) {
        RunStep(t.program) = step;
        EXPECT_EQ(LastSavedRow(t.program), row) << step;
    }
}

TEST_F(StationTableTest, RenumberVialsFromTheFourthRowOfSix) {
    station().SampleCount = 6;
    for (int row = 1; row <= 3; ++row) station().table.SetCell(row, kColVial, "1");
    RenumberVials(t.program, 4, 57);
    EXPECT_EQ(station().table.Cell(3, kColVial), "1");
    EXPECT_EQ(station().table.Cell(4, kColVial), "57");
    EXPECT_EQ(station().table.Cell(6, kColVial), "59");
    EXPECT_EQ(station().table.Cell(7, kColVial), "");
    EXPECT_EQ(station().VialCounter, 59);
}

TEST_F(StationTableTest, RenumberVialsPastTheLastRowOnlySetsTheCounter) {
    station().SampleCount = 3;
    RenumberVials(t.program, 4, 80);
    EXPECT_EQ(station().VialCounter, 80);
    EXPECT_EQ(station().table.Cell(4, kColVial), "");
}

TEST_F(StationTableTest, VialNumbersStopAtTheirLimitAndTheAnalystIsTold) {
    station().SampleCount = 4;
    RenumberVials(t.program, 1, 32766);
    const char* vials[] = {"32766", "32767", "", ""};
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(station().table.Cell(row, kColVial), vials[row - 1]) << row;
    EXPECT_EQ(station().VialCounter, 32767);
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_NE(t.host.messages[0].text.find("row 3"), std::string::npos) << t.host.messages[0].text;
}

TEST_F(StationTableTest, RenumberSamplesLeavesTheVialCounter) {
    station().SampleCount = 5;
    station().VialCounter = 12;
    RenumberSamples(t.program, 7);
    EXPECT_EQ(station().table.Cell(1, kColSample), "7");
    EXPECT_EQ(station().table.Cell(5, kColSample), "11");
    EXPECT_EQ(station().table.Cell(6, kColSample), "");
    EXPECT_EQ(station().VialCounter, 12);
}

TEST_F(StationTableTest, ClearStationEmptiesRecordsAndSampleRowsButNotTheTitles) {
    SetUpGrid(t.program);
    station().table.SetCell(1, kColFiltCom, "leaked");
    station().table.SetCell(100, kColReadCom, "late");
    station().records.SetField(0, 0, "93.3 26.7");
    station().records.SetField(104, 13, "x");
    ClearStation(t.program);
    EXPECT_EQ(station().table.Cell(1, kColFiltCom), "");
    EXPECT_EQ(station().table.Cell(100, kColReadCom), "");
    EXPECT_EQ(station().records.Field(0, 0), "");
    EXPECT_EQ(station().records.Field(104, 13), "");
    EXPECT_EQ(station().table.Cell(0, kColReadCom), "ReadCom");
}

}  // namespace
}  // namespace tavo
