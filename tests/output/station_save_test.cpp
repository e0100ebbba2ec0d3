#include "output/StationSave.h"

#include <gtest/gtest.h>

#include "common/Text.h"
#include "model/WhatsNextScreen.h"
#include "output_fixture.h"
#include "station/LoadStation.h"
#include "station/StationTableOperations.h"

namespace tavo {
namespace {

using test::OutputFixture;

// Station 005 measured, its base file in X:\chl\, the What's Next dialog as the analyst set it.
class StationSaveTest : public OutputFixture {
protected:
    StationSaveTest() {
        BuildWhatsNextScreen(program.screens.frmWhatsNext, program.configuration);
        program.station.BaseFilePath = "X:\\chl\\chl005";
        program.station.BackupResultLog = "X:\\backup\\chl005.prn";
        home.Write("drives/x/chl/chl005", "created\r\n");
        Switches(false, false);
    }
    void Switches(bool printer, bool access, int choice = kNextStationChoice) {
        Screen& dialog = program.screens.frmWhatsNext;
        dialog.At("Check2", kPrinterOnlineBox).checked = printer;
        dialog.At("Check2", kAccessFileBox).checked = access;
        SelectOption(dialog, dialog.At("Option1", choice));
    }
    void Rows(const std::vector<std::string>& samples) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            const RowTexts texts = Row({std::to_string(20 + row), samples[i], "10", "0.9000", "0.5000",
                                        "0.123", "0.045", "1.80", "", "138", "8", "", "", ""});
            for (int column = 0; column < kTableColumns; ++column)
                program.station.table.SetCell(row, column, texts[static_cast<std::size_t>(column)]);
        }
        program.station.SampleCount = static_cast<short>(samples.size());
        program.station.CurrentRow = static_cast<short>(samples.size());
    }
    std::vector<std::string> Lines(const std::string& name) const {
        std::vector<std::string> lines;
        std::string text = home.Read("drives/x/chl/" + name);
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
            lines.push_back(text.substr(0, at));
        return lines;
    }
    static int Count(const std::vector<std::string>& lines, std::string_view part) {
        int n = 0;
        for (const std::string& line : lines) n += Contains(line, part) ? 1 : 0;
        return n;
    }
};

TEST_F(StationSaveTest, ASecondCastInTheTableStartsTheNextProcessingNumber) {
    Rows({"07", "08", "09", "1", "2"});
    const SaveResult result = SaveStation(program);
    EXPECT_TRUE(result.complete);
    const std::vector<std::string> first = Lines("chl005");
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[4], "005   5  0.00987  2.011");
    EXPECT_EQ(first[7], "2  09   10  138  8   1 '1'   09000   05000");
    // The second cast's file gets its own header lines and rows 4 and 5.
    const std::vector<std::string> second = Lines("chl006");
    ASSERT_EQ(second.size(), 7u);
    EXPECT_EQ(second[4], "006   5  0.00987  2.011");
    EXPECT_EQ(second[5], "2   1   10  138  8   1 '1'   09000   05000");
    EXPECT_EQ(program.station.ProcNumber, "006");
    EXPECT_EQ(StaInfo(program, 0).text, "006");
    EXPECT_EQ(program.station.BaseFilePath, "X:\\chl\\chl006");
    EXPECT_EQ(program.station.ReportPath, "X:\\chl\\chl006.prn");
    EXPECT_EQ(program.station.BackupResultLog, "X:\\backup\\chl005.prn");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The table holds another cast from row 4 on (its bottle numbers start again at 1): it is saved "
              "as station 006, X:\\chl\\chl006.");
    // This save's report stays in the file it started with: two headers there, one in the HTML.
    const std::vector<std::string> report = Lines("chl005.prn");
    EXPECT_EQ(Count(report, "Cast 005"), 1);
    EXPECT_EQ(Count(report, "Cast 006"), 1);
    EXPECT_EQ(Count(report, "  8  0.9000  0.5000"), 5);
    EXPECT_FALSE(home.Exists("drives/x/chl/chl006.prn"));
    EXPECT_EQ(Count(Lines("chl005.htm"), "P e l a m a r"), 1);
    EXPECT_TRUE(home.Exists("drives/x/chl/chl005Base"));
    EXPECT_FALSE(home.Exists("drives/x/chl/chl006Base"));
}

TEST_F(StationSaveTest, ASecondCastPassesByTheFilesOfOtherStations) {
    const std::string unrun =
        "93.3 30.0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n006   1 0.5 3\r\n2 07    3  138 8 \r\n";
    home.Write("drives/x/chl/chl006", unrun);
    home.Write("drives/x/chl/chl007", "run\r\n");
    home.Write("drives/x/chl/chl008", "\r\n");  // empty but for a line break: free
    Rows({"07", "08", "1", "2"});
    EXPECT_TRUE(SaveStation(program).complete);
    EXPECT_EQ(home.Read("drives/x/chl/chl006"), unrun);
    EXPECT_EQ(home.Read("drives/x/chl/chl007"), "run\r\n");
    const std::vector<std::string> cast = Lines("chl008");
    ASSERT_EQ(cast.size(), 7u);
    EXPECT_EQ(cast[4], "008   4  0.00987  2.011");
    EXPECT_EQ(program.station.ProcNumber, "008");
    EXPECT_EQ(StaInfo(program, 0).text, "008");
    EXPECT_EQ(program.station.BaseFilePath, "X:\\chl\\chl008");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The table holds another cast from row 3 on (its bottle numbers start again at 1): it is saved "
              "as station 008, X:\\chl\\chl008.  X:\\chl\\chl006 to chl007 hold other stations and are left "
              "as they are.");
}

TEST_F(StationSaveTest, ASecondSaveWritesEachCastAgainIntoItsOwnFile) {
    Rows({"07", "08", "1", "2"});
    SaveStation(program);
    host.now = DateTime{2007, 7, 10, 19, 20, 0};
    program.station.table.SetCell(4, kColRa, "0.4000");
    EXPECT_TRUE(SaveStation(program).complete);
    const std::vector<std::string> first = Lines("chl005");
    ASSERT_EQ(first.size(), 7u);
    EXPECT_EQ(first[4], "005   4  0.00987  2.011");
    const std::vector<std::string> cast = Lines("chl006");
    ASSERT_EQ(cast.size(), 7u) << "the cast once, as the table holds it now";
    EXPECT_EQ(cast[6], "2   2   10  138  8   1 '1'   09000   04000");
    EXPECT_FALSE(home.Exists("drives/x/chl/chl007"));
    EXPECT_EQ(program.station.ProcNumber, "006");
    EXPECT_EQ(Count(Lines("chl005.prn"), "Cast 006"), 2);
}

// The station file is read back by its blanks (a recalculation, the reload after a stop): a depth
// of 120.5 once ran into S# and the readings came back in the wrong columns. The widest value each
// column takes comes back as it went, field by field.
TEST_F(StationSaveTest, TheWidestValuesOfEveryColumnComeBackFromTheStationFile) {
    const std::vector<std::vector<std::string>> rows = {
        // S#, Dpt, FilV, Rb, Ra
        {"9999", "120.5", "999.9", "9999.9999", "-999.9999"},
        {"07", "99999", "99999", "-99.0000", "-99.0000"},
        {"1234", "0.5", "1", "0.0001", "47.0000"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const RowTexts texts = Row({std::to_string(20 + row), rows[i][0], rows[i][1], rows[i][3], rows[i][4],
                                    "", "", "", "", rows[i][2], "8"});
        for (int column = 0; column < kTableColumns; ++column)
            program.station.table.SetCell(row, column, texts[static_cast<std::size_t>(column)]);
    }
    program.station.SampleCount = static_cast<short>(rows.size());
    program.station.CurrentRow = program.station.SampleCount;
    ASSERT_TRUE(SaveStation(program).complete);

    ClearStation(program);
    std::string path = "X:\\chl\\chl005";
    ASSERT_TRUE(LoadStation(program, path));
    EXPECT_EQ(program.station.SampleCount, 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        SCOPED_TRACE(row);
        const StationTable& table = program.station.table;
        EXPECT_EQ(table.Cell(row, kColSample), rows[i][0]);
        EXPECT_EQ(table.Cell(row, kColDepth), rows[i][1]);
        EXPECT_EQ(table.Cell(row, kColFilV), rows[i][2]);
        EXPECT_EQ(table.Cell(row, kColRb), rows[i][3]);
        EXPECT_EQ(table.Cell(row, kColRa), rows[i][4]);
        EXPECT_EQ(table.Cell(row, kColExV), "8");
    }
    EXPECT_EQ(StaInfo(program, 1).text, "93.3 70.0");
    EXPECT_EQ(program.station.records.Field(2, 0), "0.0412") << "the begin blank a recalculation takes";
}

// The HTML report is made anew at every save: a link at its name is replaced, while a station file
// that is a link is still written where it leads.
TEST_F(StationSaveTest, ALinkAtTheHtmlReportIsReplacedAndTheStationFilesLinkFollowed) {
    home.Write("outside/chl005.htm", "precious\r\n");
    home.Write("runs/chl005", "created\r\n");
    std::filesystem::remove(home.path / "drives/x/chl/chl005");
    std::filesystem::create_symlink(home.path / "runs/chl005", home.path / "drives/x/chl/chl005");
    std::filesystem::create_symlink(home.path / "outside/chl005.htm", home.path / "drives/x/chl/chl005.htm");
    Rows({"07"});
    ASSERT_TRUE(SaveStation(program).complete);
    EXPECT_EQ(home.Read("outside/chl005.htm"), "precious\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(home.path / "drives/x/chl/chl005.htm"));
    EXPECT_TRUE(Contains(home.Read("drives/x/chl/chl005.htm"), "</html>"));
    EXPECT_TRUE(std::filesystem::is_symlink(home.path / "drives/x/chl/chl005"));
    EXPECT_TRUE(Contains(home.Read("runs/chl005"), "09000"));
}

TEST_F(StationSaveTest, WithoutRowsTheFilesGetTheirHeadersOnly) {
    Rows({});
    program.station.CurrentRow = 0;
    SaveStation(program);
    EXPECT_EQ(Lines("chl005").size(), 5u);
    EXPECT_EQ(Lines("chl005.prn").size(), 14u);
    EXPECT_EQ(Lines("chl005.prn").back(), "    " + std::string(74, '='));
    EXPECT_EQ(Lines("chl005.htm").back(), "</html>");
}

TEST_F(StationSaveTest, ThePrinterAndTheExportsFollowTheCheckBoxes) {
    const struct {
        bool printer, access;
        int choice;
        bool printed;
        bool ended;  // the print job, released only when the next station follows
        bool exported;
    } cases[] = {
        {true, true, kNextStationChoice, true, true, true},
        {true, false, kPrintSaveChoice, true, false, false},
        {false, true, kNextStationChoice, false, true, true},
        {false, false, kQuitChoice, false, false, false},
    };
    for (const auto& c : cases) {
        Rows({"07", "08"});
        Switches(c.printer, c.access, c.choice);
        host.printed.clear();
        std::filesystem::remove_all(home.path / "drives/x/backup");
        std::filesystem::create_directories(home.path / "drives/x/backup");
        std::filesystem::remove(home.path / "drives/x/chl/0707SLChldb.csv");
        SaveStation(program);
        const std::string story =
            std::to_string(c.printer) + std::to_string(c.access) + std::to_string(c.choice);
        const bool ended = !host.printed.empty() && host.printed.back() == "<end>";
        if (ended) host.printed.pop_back();
        EXPECT_EQ(ended, c.ended) << story;
        EXPECT_EQ(host.printed.size(), c.printed ? 14u + 2u : 0u) << story;
        EXPECT_EQ(Lines("0707SLChldb.csv").size(), c.exported ? 3u : 0u) << story;
        EXPECT_EQ(home.Exists("drives/x/backup/0707SL005Chldb1.csv"), !c.exported) << story;
    }
}

}  // namespace
}  // namespace tavo
