#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition/run_fixture.h"
#include "output/PigmentCalculation.h"
#include "output/ResultLog.h"
#include "station/WriteRetry.h"

namespace tavo {
namespace {

TEST(ComputePigments, WorkedExample) {
    PigmentInputs in;
    in.rb = 0.9;
    in.ra = 0.5;
    in.filteredVolume = 100;
    in.extractionVolume = 10;
    in.doorFactor = 0.5;
    in.tau = 3;
    in.blank = 0.1;
    const PigmentResults r = ComputePigments(in, false);
    EXPECT_NEAR(r.chla, 30, 1e-9);
    EXPECT_NEAR(r.phaeo, 30, 1e-9);
    EXPECT_DOUBLE_EQ(r.acidRatio, 2);
}

TEST(ComputePigments, UndefinedResultsAreMinus99) {
    PigmentInputs in;
    in.rb = 0.9;
    in.ra = 0.1;
    in.filteredVolume = 138;
    in.extractionVolume = 8;
    in.doorFactor = 0.5;
    in.tau = 3;
    in.blank = 0.1;
    const PigmentResults atBlank = ComputePigments(in, false);  // Ra at the blank
    EXPECT_EQ(atBlank.chla, -99);
    EXPECT_EQ(atBlank.phaeo, -99);
    EXPECT_EQ(atBlank.acidRatio, -99);
    in.ra = 0.05;  // below the blank: computed by the formulas for one row, refused for the station
    EXPECT_NE(ComputePigments(in, false).chla, -99);
    EXPECT_EQ(ComputePigments(in, true).acidRatio, -99);
    // Rb at the blank: no difference to speak of, refused for the station whatever Ra is
    in.rb = 0.1;
    in.ra = 0.5;
    const PigmentResults rbAtBlank = ComputePigments(in, true);
    EXPECT_EQ(rbAtBlank.chla, -99);
    EXPECT_EQ(rbAtBlank.phaeo, -99);
    EXPECT_EQ(rbAtBlank.acidRatio, -99);
    EXPECT_DOUBLE_EQ(ComputePigments(in, false).acidRatio, 0);
    in.rb = 0.9;
    in.tau = 1;
    const PigmentResults tauOne = ComputePigments(in, false);
    EXPECT_EQ(tauOne.chla, -99);
    EXPECT_EQ(tauOne.phaeo, -99);
    EXPECT_DOUBLE_EQ(tauOne.acidRatio, 2);
}

class PigmentRowTest : public test::RunFixture {
protected:
    void SetUp() override {
        program.run.RunBlank = "0.1000";
        for (int row = 1; row <= 3; ++row) {
            program.station.table.SetCell(row, kColRb, "0.9000");
            program.station.table.SetCell(row, kColRa, "0.5000");
            program.station.table.SetCell(row, kColFilV, "100");
            program.station.table.SetCell(row, kColExV, "10");
        }
    }
    std::string Results(int row) const {
        return Cell(row, kColChla) + " " + Cell(row, kColPhaeo) + " " + Cell(row, kColAcidR) + " [" +
               Cell(row, kColQc) + "]";
    }
    std::string ResultLog() const { return FileText("drives/x/backup/chl007.prn"); }
};

TEST_F(PigmentRowTest, ComputesTheRowSavedLastAndLogsItUnderAHeader) {
    program.station.CurrentRow = 2;
    Step() = "Load Next Sample";
    ComputeSampleRow(program);
    EXPECT_EQ(Results(1), "30.000 30.000 2.00 []");
    EXPECT_EQ(Cell(2, kColChla), "");
    EXPECT_EQ(kResultLogHeader.size(), 75u);
    EXPECT_EQ(kResultLogRule, "    " + std::string(74, '='));
    const std::string line = "  21    07    10   100   10  0.9000  0.5000  30.000 30.000   2.00     ";
    EXPECT_EQ(line.size(), 70u);
    EXPECT_EQ(ResultLog(),
              std::string(kResultLogHeader) + "\r\n" + std::string(kResultLogRule) + "\r\n" + line + "\r\n");
    Step() = "What's Next";
    ComputeSampleRow(program);
    EXPECT_EQ(Results(2), "30.000 30.000 2.00 []");
    EXPECT_EQ(ResultLog().size(), 77u + 80u + 2 * 72u);
}

TEST_F(PigmentRowTest, EmptyVolumesComputeWithTheirDefaultsAndLogTheirText) {
    program.station.table.SetCell(1, kColExV, "");
    program.station.table.SetCell(1, kColFilV, "0");
    program.station.CurrentRow = 1;
    Step() = "&Start";
    ComputeSampleRow(program);
    // g = 8 / 0.138 * 1.5 = 86.96: Chla 0.4 * g * 0.5, Phaeo (1.2 - 0.8) * g * 0.5
    EXPECT_EQ(Results(1), "17.391 17.391 2.00 []");
    EXPECT_EQ(Cell(1, kColExV), "");
    EXPECT_EQ(Cell(1, kColFilV), "0");
    const std::string line = "  21    07    10     0       0.9000  0.5000  17.391 17.391   2.00     ";
    EXPECT_EQ(ResultLog().substr(77 + 80), line + "\r\n");
}

// The depth is the text's number rounded to the even metre; the ratio chosen tells the bands apart.
TEST_F(PigmentRowTest, DepthTextsRoundHalvesToTheEvenMetre) {
    const struct {
        const char* depth;
        const char* rb;  // against Ra 1 and no blank, Rb is the acid ratio
        const char* flag;
    } cases[] = {
        {"40.5", "1.9800", ""},       // 40 m; at 41 m "**"
        {"39.5", "1.9800", ""},       // 40 m
        {"80.5", "1.9000", "*"},      // 80 m; at 81 m no flag
        {"120.5", "2.0300", "***"},   // 120 m; at 121 m "****"
        {"121.5", "2.0300", "****"},  // 122 m
        {"0.5", "2.5000", ""},        // 0 m: never flagged
        {"1.5", "2.5000", "****"},    // 2 m
        {"12 m", "2.5000", "****"},  {"", "2.5000", ""},
    };
    program.run.RunBlank = "0";
    program.station.CurrentRow = 1;
    Step() = "What's Next";
    for (const auto& c : cases) {
        program.station.table.SetCell(1, kColDepth, c.depth);
        program.station.table.SetCell(1, kColRb, c.rb);
        program.station.table.SetCell(1, kColRa, "1.0000");
        ComputeSampleRow(program);
        EXPECT_EQ(Cell(1, kColQc), c.flag) << "depth " << c.depth;
    }
}

TEST_F(PigmentRowTest, FallsBackToTheSelectedRowAndNeverWritesTheTitleRow) {
    program.station.CurrentRow = 1;
    Step() = "Load Next Sample";  // LastSavedRow 0
    program.station.table.SetCurrentCell(3, kColRa);
    ComputeSampleRow(program);
    EXPECT_EQ(Results(3), "30.000 30.000 2.00 []");
    EXPECT_EQ(program.station.CurrentRow, 4);
    program.station.CurrentRow = 1;
    program.station.table.SetCurrentCell(0, kColRa);
    const std::string logBefore = ResultLog();
    ComputeSampleRow(program);
    EXPECT_EQ(Cell(0, kColChla), "Chla");
    EXPECT_EQ(program.station.CurrentRow, 1);
    EXPECT_EQ(ResultLog(), logBefore);
}

TEST_F(PigmentRowTest, RecalculatesEveryRowTakingTheStoredBlankAndOpensWhatsNext) {
    program.run.RunBlank.clear();
    program.station.records.SetField(2, 0, "0.1");
    program.station.table.SetCell(2, kColRa, "-99.000");  // a skipped sample
    program.station.table.SetCell(3, kColDepth, "0");
    program.station.table.SetCell(4, kColRb, "0.9000");  // past the last sample: not part of the station
    program.station.table.SetCell(4, kColRa, "0.5000");
    program.station.CurrentRow = 1;
    RecalculateStation(program);
    EXPECT_EQ(program.run.RunBlank, "0.1");
    EXPECT_EQ(Results(1), "30.000 30.000 2.00 []");
    EXPECT_EQ(Results(2), "-99.000 -99.000 -99.00 [****]");
    EXPECT_EQ(Results(3), "30.000 30.000 2.00 []");  // 0 m is never flagged
    EXPECT_EQ(Results(4), "   []");
    EXPECT_EQ(program.station.CurrentRow, 3);
    EXPECT_TRUE(program.screens.frmWhatsNext.visible);
    EXPECT_EQ(ResultLog(), std::string(kResultLogHeader) + "\r\n" + std::string(kResultLogRule) + "\r\n" +
                               "  21    07    10   100   10  0.9000  0.5000  30.000 30.000   2.00     \r\n" +
                               "  22    08    10   100   10  0.9000 -99.000 -99.000 -99.000 -99.00 ****\r\n" +
                               "  23    09     0   100   10  0.9000  0.5000  30.000 30.000   2.00     \r\n");
}

TEST_F(PigmentRowTest, ASingleRowComputesNegativeDifferencesByTheFormulas) {
    program.station.table.SetCell(1, kColRa, "0.0500");  // below the blank
    Step() = "What's Next";
    ComputeSampleRow(program);
    // d1 0.8, d2 -0.05: Chla 0.85 * 150 * 0.5, Phaeo (-0.15 - 0.8) * 75, AcidR -16
    EXPECT_EQ(Results(1), "63.750 -71.250 -16.00 [****]");
}

TEST_F(PigmentRowTest, RecalculationFallsBackToTheLoggedBlankAverage) {
    program.run.RunBlank.clear();
    StaInfo(program, 11).text = "0.1000";
    RecalculateStation(program);
    EXPECT_EQ(program.run.RunBlank, "0.1000");
    StaInfo(program, 11).text = "0.000";
    program.run.RunBlank.clear();
    RecalculateStation(program);
    EXPECT_EQ(program.run.RunBlank, "");
    EXPECT_EQ(Cell(1, kColAcidR), "1.80");
}

TEST_F(PigmentRowTest, AResultLogThatCannotBeWrittenAsksAndTheTableKeepsTheResults) {
    std::filesystem::remove_all(home.path / "drives/x/backup");
    Step() = "What's Next";
    host.answers = {Answer::OK, Answer::Cancel};  // OK tries again, Cancel goes on without the line
    ComputeSampleRow(program);
    ASSERT_EQ(host.messages.size(), 2u);
    for (const auto& message : host.messages) {
        EXPECT_EQ(message.text, kWriteFailureText);
        EXPECT_EQ(message.title, kWriteFailureTitle);
        EXPECT_EQ(message.buttons, Buttons::OKCancel);
    }
    EXPECT_EQ(Results(1), "30.000 30.000 2.00 []");
    EXPECT_FALSE(home.Exists("drives/x/backup/chl007.prn"));
}

}  // namespace
}  // namespace tavo
