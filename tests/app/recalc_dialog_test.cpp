/*
 * Checks that a station already saved can be loaded again, recalculated in the dialog and saved
 * without its values drifting. The fixture writes a station file into a temporary home, loads it
 * through the acquisition code and reads results back from the table cells and from the file.
 * Loading a file that already holds readings opens the dialog, whose extraction volume box decides
 * the volume used by the recalculation. The tests cover a round trip of a fresh measurement, the
 * rules of that box, and a file in an older column layout.
 */
#include "app/RecalcDialog.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/AcquisitionScreen.h"
#include "common/Formats.h"
#include "common/Text.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "output/PigmentCalculation.h"
#include "output/StationSave.h"
#include "station/LoadStation.h"
#include "station/StationFiles.h"
#include "station/StationTableOperations.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kFolder = "drives/q/quarn/2007/0707/chl/";
// The last line gives the station number, the sample count 3, the door factor and tau; ChlaOf
// repeats the last two, so they must change together. Samples passed to Write must number three.
constexpr const char* kHeaderLines =
    "93.3 26.7\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n007   3 0.00987 2.011\r\n";

using Results = std::vector<std::array<std::string, 4>>;  // Chla, Phaeo, AcidR, QC of each row

// Station 007 on the acquisition screen: saved once after its run, then loaded again as the next
// program run finds it, which opens the recalculate dialog.
class RecalcDialogTest : public ::testing::Test {
protected:
    // The order matters: the data path is worked out from the configuration lines, and the
    // station's path from the data path. kFolder is where that path lands inside the temporary
    // home.
    void SetUp() override {
        p().configuration.lines = ConfigurationTemplate();
        OpenAcquisitionScreen(p());
        p().shared.DataPath = ConfiguredDataPath(p());
        p().station.ProcNumber = "007";
        p().station.BaseFilePath = p().shared.DataPath + "chl007";
    }
    Program& p() { return t.program; }
    std::string Cell(int row, int column) { return p().station.table.Cell(row, column); }
    Control& Box(int box) { return p().screens.frmRecalc.At("Text1", box); }
    void Write(const std::string& samples) {
        t.home.Write(std::string(kFolder) + "chl007", std::string(kHeaderLines) + samples);
    }
    std::string StationFile() { return t.home.Read(std::string(kFolder) + "chl007"); }
    bool Load() { return LoadStation(p(), p().station.BaseFilePath); }
    // As the next program run: nothing of this one stays on the screen.
    bool LoadAgain() {
        // With RunBlank emptied as well, a recalculation that matches the first save cannot have
        // taken its blank from there.
        ClearStation(p());
        p().run.RunBlank.clear();
        p().station.VialCounter = 56;
        return Load();
    }
    // Compares the cells as text, so a difference in rounding or format counts as a difference.
    Results ResultsOfRows() {
        Results results;
        for (int row = 1; row <= p().station.SampleCount; ++row)
            results.push_back({Cell(row, kColChla), Cell(row, kColPhaeo), Cell(row, kColAcidR), Cell(row, kColQc)});
        return results;
    }
    // The station measured: its readings, the blank, every row computed, saved.
    void Measure(const std::vector<std::pair<std::string, std::string>>& readings) {
        // The readings and the blank must be in place before the rows are computed, and the rows
        // computed before the save. Reading i goes to row i + 1.
        ASSERT_TRUE(Load());
        for (std::size_t i = 0; i < readings.size(); ++i) {
            WriteCell(p(), static_cast<int>(i) + 1, kColRb, readings[i].first);
            WriteCell(p(), static_cast<int>(i) + 1, kColRa, readings[i].second);
        }
        BlankBox(p(), 0).text = "0.0412";
        p().run.RunBlank = "0.0412";
        RecalculateStation(p());
        ASSERT_TRUE(SaveStation(p()).complete);
    }
    test::TestProgram t;
};

// Chla of Rb 0.9000 and Ra 0.5000 with station 007's calibration, 138 mL filtered.
std::string ChlaOf(double extractionVolume, double blank) {
    // The expected value comes from the program's own ComputePigments, so it shows that the right
    // inputs reached the formula, not that the formula is right. The result is formatted so that
    // it can be compared with a cell.
    PigmentInputs in;
    in.rb = 0.9;
    in.ra = 0.5;
    in.filteredVolume = 138;
    in.extractionVolume = extractionVolume;
    in.doorFactor = 0.00987;
    in.tau = 2.011;
    in.blank = blank;
    return Format(ComputePigments(in, true).chla, fmt::kPigment);
}

TEST_F(RecalcDialogTest, AStationExtractedInTenMillilitresRecalculatesToTheValuesOfItsFirstSave) {
    Write("2 07    3  138 10 \r\n2 08   50  138 10 \r\n2 09  100  250 10 \r\n");
    Measure({{"0.9000", "0.5000"}, {"1.2345", "0.6789"}, {"0.3000", "0.2500"}});
    const Results first = ResultsOfRows();
    const std::string firstFile = StationFile();
    // Ties the first results to 10 mL; otherwise a wrong volume used both times would still
    // compare equal.
    ASSERT_EQ(Cell(1, kColChla), ChlaOf(10, 0.0412));

    ASSERT_TRUE(LoadAgain());
    ASSERT_TRUE(p().screens.frmRecalc.visible);
    EXPECT_EQ(Cell(2, kColExV), "10");
    EXPECT_EQ(Box(kRecalcExtraction).text, "10");  // the station's own volume
    RecalculateDataClicked(p());
    EXPECT_EQ(ResultsOfRows(), first);
    // Saved again, the station file holds what its first save wrote.
    ASSERT_TRUE(SaveStation(p()).complete);
    EXPECT_EQ(StationFile(), firstFile);
    EXPECT_TRUE(Contains(firstFile, "\r\n2  07    3  138 10   1 '1'   09000   05000\r\n")) << firstFile;
}

TEST_F(RecalcDialogTest, TheExtractionVolumeBoxGivesEverySampleItsVolume) {
    // The readings are already in these lines, so the first Load opens the dialog without a
    // measurement. Volumes of 8, 10 and 8 give the box no common value to show.
    Write("2  07    3  138  8   1 '1'   09000   05000\r\n2  08   50  138 10   1 '1'   12345   06789\r\n"
          "2  09  100  250  8   1 '1'   03000   02500\r\n");
    ASSERT_TRUE(Load());
    // The samples differ: the box is empty and each keeps its own.
    EXPECT_EQ(Box(kRecalcExtraction).text, "");
    EXPECT_FALSE(Box(kRecalcExtraction).toolTip.empty());
    RecalculateDataClicked(p());
    EXPECT_EQ(Cell(1, kColExV), "8");
    EXPECT_EQ(Cell(2, kColExV), "10");

    ASSERT_TRUE(LoadAgain());
    for (const char* refused : {"ten", "12.5"}) {
        // Cleared for each refused text so that the count of one message belongs to that text
        // alone.
        t.host.messages.clear();
        Box(kRecalcExtraction).text = refused;
        RecalculateDataClicked(p());
        ASSERT_EQ(t.host.messages.size(), 1u) << refused;
        EXPECT_TRUE(p().screens.frmRecalc.visible) << refused;
        EXPECT_EQ(Cell(1, kColExV), "8") << refused;
    }
    // The list now holds the message for the last refused text, "12.5", which takes four
    // characters.
    EXPECT_EQ(t.host.messages[0].text, "ExV is kept in 3 characters of the station file: \"12.5\" does not fit.");
    Box(kRecalcExtraction).text = "12";
    RecalculateDataClicked(p());
    EXPECT_FALSE(p().screens.frmRecalc.visible);
    // A filled box overrides row 2's own 10 as well as the 8 of the others.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(Cell(row, kColExV), "12") << row;
    // Blank 0, since this test never enters one.
    EXPECT_EQ(Cell(1, kColChla), ChlaOf(12, 0));
}

TEST_F(RecalcDialogTest, AStationFileOfAnEarlierVersionIsSavedAgainWithItsOwnValues) {
    // In this layout a depth of five characters touches the bottle number, as in 09100.5, which
    // must be read as bottle 09 at 100.5. The save below puts a space between them.
    Write("2  09100.5  138  8   1 '1'   10150   05050\r\n2  10   20  138  8   1 '1'   09950   04050\r\n"
          "2  11120.5  138  8   1 '1' -990000 -990000\r\n");
    ASSERT_TRUE(Load());
    RecalculateDataClicked(p());
    // 1.0150 / 0.5050 = 2.0099, shown as 2.01.
    EXPECT_EQ(Cell(1, kColAcidR), "2.01");
    EXPECT_EQ(Cell(1, kColQc), "***");  // the band over 80 to 120 m
    ASSERT_TRUE(SaveStation(p()).complete);
    const std::string file = StationFile();
    for (const char* line : {"\r\n2  09 100.5  138  8   1 '1'   10150   05050\r\n",
                             "\r\n2  10   20  138  8   1 '1'   09950   04050\r\n",
                             "\r\n2  11 120.5  138  8   1 '1' -990000 -990000\r\n"})
        EXPECT_TRUE(Contains(file, line)) << line << " in\n" << file;
}

}  // namespace
}  // namespace tavo
