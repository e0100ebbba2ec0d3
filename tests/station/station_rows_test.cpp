#include <gtest/gtest.h>

#include "model/AquireScreen.h"
#include "station/StationRows.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

TEST(RestoreDecimalPoint, PutsThePointBeforeTheLastFourDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"12345", "1.2345"},
        {"05000", "0.5000"},
        {"123456", "12.3456"},
        {"-990000", "-99.0000"},
        {"123", "0.0123"},
        {"abc", "abc"},
        {"-", "-"},
        {"1.2345", "1.2345"},
    };
    for (const auto& [stored, shown] : cases) EXPECT_EQ(RestoreDecimalPoint(stored), shown) << stored;
}

TEST(LoadRows, FreshRowsTakeTheirColumnsAndNumberTheVials) {
    test::TestProgram t;
    BuildAquireScreen(t.program.screens.frmAquire);
    StationState& station = t.program.station;
    station.SampleCount = 2;
    station.VialCounter = 56;
    const char* fields[] = {"2",  "07", "10",  "142", "10", "0.52",   "ph",
                            "ar", "qc", "1.1", "0.5", "x",  "leaked", "late"};
    for (int f = 0; f < 14; ++f) station.records.SetField(5, f, fields[f]);
    station.records.SetField(6, 1, "08");
    LoadFreshRows(t.program);
    const char* cells[] = {"57", "07", "10",  "1.1", "0.5",  "",       "ph",
                           "ar", "qc", "142", "10",  "0.52", "leaked", "late"};
    for (int c = 0; c < 14; ++c) EXPECT_EQ(station.table.Cell(1, c), cells[c]) << c;
    EXPECT_EQ(station.table.Cell(2, kColVial), "58");
    EXPECT_EQ(station.table.Cell(2, kColSample), "08");
    EXPECT_EQ(station.VialCounter, 58);
}

TEST(LoadRows, VialNumbersStopAtTheLimitWithAMessageInsteadOfWrapping) {
    for (void (*load)(Program&) : {&LoadFreshRows, &LoadRunRows}) {
        test::TestProgram t;
        BuildAquireScreen(t.program.screens.frmAquire);
        StationState& station = t.program.station;
        station.SampleCount = 3;
        station.VialCounter = 32766;
        for (int record = 5; record <= 7; ++record) station.records.SetField(record, 1, "07");
        load(t.program);
        EXPECT_EQ(station.table.Cell(1, kColVial), "32767");
        EXPECT_EQ(station.table.Cell(2, kColVial), "");
        EXPECT_EQ(station.table.Cell(3, kColVial), "");
        EXPECT_EQ(station.VialCounter, 32767);
        ASSERT_EQ(t.host.messages.size(), 1u);
        EXPECT_NE(t.host.messages[0].text.find("row 2 "), std::string::npos) << t.host.messages[0].text;
    }
}

TEST(LoadRows, RunRowsRestoreTheReadingsAndOpenTheRecalculateDialog) {
    test::TestProgram t;
    BuildAquireScreen(t.program.screens.frmAquire);
    StationState& station = t.program.station;
    station.SampleCount = 2;
    const char* fields[] = {"2", "07", "10", "138", "8", "1", "'1'", "05123", "02010"};
    for (int f = 0; f < 9; ++f) station.records.SetField(5, f, fields[f]);
    station.records.SetField(6, 7, "-990000");
    station.records.SetField(6, 8, "-990000");
    LoadRunRows(t.program);
    EXPECT_EQ(station.table.Cell(1, kColRb), "0.5123");
    EXPECT_EQ(station.table.Cell(1, kColRa), "0.2010");
    EXPECT_EQ(station.table.Cell(1, kColExV), "8");
    EXPECT_EQ(station.table.Cell(1, kColFlV), "");
    EXPECT_EQ(station.table.Cell(2, kColRa), "-99.0000");
    EXPECT_TRUE(t.program.screens.frmRecalc.visible);
    EXPECT_EQ(t.program.screens.frmRecalc.caption, "Data found - recalculate or reload base?");
}

}  // namespace
}  // namespace tavo
