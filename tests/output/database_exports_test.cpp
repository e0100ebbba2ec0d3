#include "output/DatabaseExports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/Text.h"
#include "output_fixture.h"

namespace tavo {
namespace {

using test::OutputFixture;

const std::string kShortHeader =
    "CruzID,OccLine,OccStation,ProcessingNumber,Niskin,SCTube Number,FiltrVolume,ExtractedVolume,Blank,Rb,Ra,"
    "TempCalcChl,Depth,DateFiltration,TimeFiltration,ReadDate,ReadTime,ReadBy,Fluorometer,Copro3-1,Copro2-5,"
    "PreCalibrF,PreCalibrTau,StationType,FluorCTD,CommFilterer,CommReader";
const std::string kLongHeader =
    "CruzID,OccLine,OccStation,ProcessingNumber,Niskin,SCTube Number,FiltrVolume,ExtractedVolume,Blank,Rb,Ra,"
    "TempAR,TempCalcChl,TempCalcPhae,Depth,DateFiltration,TimeFiltration,ReadDate,ReadTime,ReadBy,"
    "Fluorometer,"
    "Copro3-1,Copro2-5,PreCalF,PreCalTau,QCFlag,CorrRb,CorrRa,CorrFlag,PostCalF,PostCalTau,AverBlank,"
    "AverCalF,"
    "AveCalTau,ChloroA,Phaeo,AR,HoursToRun,StaType1,StaType2,StaType3,TAUP,GV,RBB,RAA,CommFilterer,"
    "CommReader,"
    "FluorCTD";

const std::string kShortRow =
    "0707SL,93.3,70.0,005,07,21,138,8,0.0412,0.9000,0.5000,0.123,10,7/10/2007,15:05,7/10/"
    "2007,19:15:30,TQA,KALDER,"
    "1.5210,5.0110,0.00987,2.011,ROS,0.31,ok; filter torn,";
const std::string kLongRow =
    "0707SL,93.3,70.0,005,07,21,138,8,0.0412,0.9000,0.5000,1.80,0.123,0.045,10,7/10/2007,15:05,7/10/"
    "2007,19:15:30,"
    "TQA,KALDER,1.5210,5.0110,0.00987,2.011,,,,,,,0.0450,,,,,,,,,,,,,,ok; filter torn,,0.31";

std::string Crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

class DatabaseExportsTest : public OutputFixture {
protected:
    RowTexts Measured() const {
        return Row({"21", "07", "10", "0.9000", "0.5000", "0.123", "0.045", "1.80", "", "138", "8", "0.31",
                    "ok, filter torn", ""});
    }
    // As a save does: the files opened at the first row, or (openFirst false) only prepared then and
    // opened when they are closed.
    bool SaveRows(const std::vector<RowTexts>& rows, bool openFirst = true) {
        ExportFiles exports;
        if (openFirst && !OpenExportFiles(program, exports)) return false;
        if (!openFirst) PrepareExportFiles(program, exports);
        for (const RowTexts& row : rows)
            if (!WriteExportLines(program, exports, row)) return false;
        return CloseExportFiles(program, exports);
    }
    std::string Data(const std::string& name) const { return home.Read("drives/x/chl/" + name); }
};

TEST(LineAndStation, SplitsAtTheFirstBlankElseTheFirstDot) {
    struct Case {
        std::string lineSta, line, station;
    };
    const std::vector<Case> cases = {
        {"93.3 70.0", "93.3", "70.0"}, {"93.3", "93", "3"},   {"Sta12", "Sta12", ""},
        {"80 60 b", "80", "60 b"},     {"93.3 ", "93.3", ""}, {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineAndStation(c.lineSta), std::make_pair(c.line, c.station)) << c.lineSta;
}

TEST(TwentyFourHourTime, DropsAmAndPm) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"7:15:30 PM", "19:15:30"},  {"9:05:00 AM", "9:05:00"},     {"12:00:00 AM", "0:00:00"},
        {"12:30:15 PM", "12:30:15"}, {" 11:59:59 PM ", "23:59:59"}, {"14:05:33", "14:05:33"},
    };
    for (const auto& [time, expected] : cases) EXPECT_EQ(TwentyFourHourTime(time), expected) << time;
}

TEST_F(DatabaseExportsTest, ShortExportGivesTheLineAndTheStationAFieldEach) {
    struct Case {
        std::string lineSta;
        std::string columns;  // what stands between CruzID and the processing number
    };
    const std::vector<Case> cases = {
        {"93.3 70.0", "93.3,70.0"},
        {"93.3", "93,3"},
        {"A B C", "A,B C"},
        // Without a station part the station field is empty: the line keeps its 27 columns.
        {"Sta12", "Sta12,"},
        {"80 ", "80,"},
        {"", ","},
    };
    for (const Case& c : cases) {
        ExportStation station;
        station.cruiseCode = "0707SL";
        station.lineSta = c.lineSta;
        station.procNumber = "005";
        const std::string line = ShortExportLine(station, RowTexts{});
        EXPECT_EQ(line.substr(0, 7 + c.columns.size() + 5), "0707SL," + c.columns + ",005,") << c.lineSta;
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 26) << c.lineSta;
    }
}

// No text the analyst typed, into a cell or a header box, can end a field or a line early, or open
// a quote that a CSV reader would run on through the commas after it.
TEST_F(DatabaseExportsTest, EveryTextIsWrittenCommaFree) {
    ExportStation station;
    for (std::string* text :
         {&station.cruiseCode, &station.lineSta, &station.procNumber, &station.blank, &station.filtrationDate,
          &station.filtrationTime, &station.readDate, &station.readTime, &station.initials,
          &station.fluorometer, &station.lowCopro, &station.highCopro, &station.f, &station.tau,
          &station.castType, &station.aveBlank})
        *text = "a,b\r\n\"c\"";
    station.lineSta = "93.3,1 70,0";
    RowTexts row;
    for (std::string& cell : row) cell = "x,y\tz\"";
    const std::string shortLine = ShortExportLine(station, row);
    const std::string longLine = LongExportLine(station, &row);
    EXPECT_EQ(std::count(shortLine.begin(), shortLine.end(), ','), 26);
    EXPECT_EQ(std::count(longLine.begin(), longLine.end(), ','), 47);
    for (const std::string& line : {shortLine, longLine}) {
        EXPECT_EQ(line.find_first_of("\r\n\t\""), std::string::npos) << line;
        EXPECT_NE(line.find(",93.3;1,70;0,"), std::string::npos) << line;
        EXPECT_NE(line.find(",a;b  'c',"), std::string::npos) << line;
        EXPECT_NE(line.find(",x;y z',"), std::string::npos) << line;
    }
}

TEST_F(DatabaseExportsTest, FirstSaveCreatesBothExportsWithHeadersAndASecondAppends) {
    ASSERT_TRUE(SaveRows({Measured()}, false));
    EXPECT_EQ(Data("0707SLChldb.csv"), Crlf({kShortHeader, kShortRow}));
    EXPECT_EQ(Data("0707SL005Chldb1.csv"), Crlf({kLongHeader, kLongRow}));
    ASSERT_TRUE(SaveRows({Measured()}));
    EXPECT_EQ(Data("0707SLChldb.csv"), Crlf({kShortHeader, kShortRow, kShortRow}));
    EXPECT_EQ(Data("0707SL005Chldb1.csv"), Crlf({kLongHeader, kLongRow, kLongRow}));
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SL005Chldb.csv"));
    EXPECT_FALSE(home.Exists("drives/x/backup/0707SL005Chldb1.csv"));
}

TEST_F(DatabaseExportsTest, ReadDateAndTimeAreTakenOnceWhenTheFilesOpen) {
    ExportFiles exports;
    host.now = DateTime{2007, 12, 1, 0, 5, 9};
    ASSERT_TRUE(OpenExportFiles(program, exports));
    host.now = DateTime{2007, 12, 1, 13, 0, 0};
    ASSERT_TRUE(WriteExportLines(program, exports, Measured()));
    ASSERT_TRUE(CloseExportFiles(program, exports));
    EXPECT_NE(Data("0707SLChldb.csv").find(",12/1/2007,0:05:09,TQA,"), std::string::npos);
    EXPECT_NE(Data("0707SL005Chldb1.csv").find(",12/1/2007,0:05:09,TQA,"), std::string::npos);
}

TEST_F(DatabaseExportsTest, BoxesReadingZeroTakeTheirAveragesAndKeepThem) {
    struct Case {
        std::string blank, copro1, copro2;
        std::string shownBlank, shownCopro1, shownCopro2;
    };
    const std::vector<Case> cases = {
        {"0", "0", "0", "0.0450", "1.530", "5.030"},
        {" 0 ", "1.5210", "0", "0.0450", "1.5210", "5.030"},
        {"", "0.00", "5.0110", "0.0450", "0.00", "5.0110"},  // only the text "0" takes the average
        {"0.0412", "1.5210", "5.0110", "0.0412", "1.5210", "5.0110"},
    };
    for (const Case& c : cases) {
        BlankBox(program, 0).text = c.blank;
        BlankBox(program, 6).text = c.copro1;
        BlankBox(program, 8).text = c.copro2;
        ExportFiles exports;
        ASSERT_TRUE(OpenExportFiles(program, exports));
        ASSERT_TRUE(WriteExportLines(program, exports, Measured()));
        EXPECT_EQ(BlankBox(program, 0).text, c.shownBlank);
        EXPECT_EQ(BlankBox(program, 6).text, c.shownCopro1);
        EXPECT_EQ(BlankBox(program, 8).text, c.shownCopro2);
        const std::string fields = "," + c.shownBlank + ",0.9000,";
        EXPECT_NE(exports.cruiseLines.back().find(fields), std::string::npos) << exports.cruiseLines.back();
        EXPECT_NE(exports.stationLines.back().find(fields), std::string::npos) << exports.stationLines.back();
        EXPECT_NE(exports.cruiseLines.back().find("," + c.shownCopro1 + "," + c.shownCopro2 + ","),
                  std::string::npos);
    }
}

TEST_F(DatabaseExportsTest, QcFlagAndEmptyStationTypeStandAsTheyAre) {
    program.station.CastType = "";
    RowTexts row = Measured();
    row[kColQc] = "***";
    ASSERT_TRUE(SaveRows({row}));
    EXPECT_NE(Data("0707SLChldb.csv").find(",2.011,,0.31,"), std::string::npos);
    EXPECT_NE(Data("0707SL005Chldb1.csv").find(",2.011,***,"), std::string::npos);
}

TEST_F(DatabaseExportsTest, CruiseExportHeldByAnotherProgramGoesToTheStationsFallback) {
    struct Case {
        const char* what;
        std::function<void()> hold;
    };
    const std::vector<Case> cases = {
        {"an office program's lock file beside it",
         [&] {
             home.Write("drives/x/chl/0707SLChldb.csv", Crlf({kShortHeader}));
             home.Write("drives/x/chl/.~lock.0707SLChldb.csv#", ",analyst,ship-pc,10.07.2007 19:00,analyst;");
         }},
        {"a name that cannot be opened for appending",
         [&] { std::filesystem::create_directories(home.path / "drives/x/chl/0707SLChldb.csv"); }},
    };
    for (const Case& c : cases)
        for (const bool openFirst : {true, false}) {
            std::filesystem::remove_all(home.path / "drives/x/chl");
            home.Write("drives/x/chl/.keep", "");
            c.hold();
            const bool held = std::filesystem::is_regular_file(home.path / "drives/x/chl/0707SLChldb.csv");
            ASSERT_TRUE(SaveRows({Measured(), Measured()}, openFirst)) << c.what;
            EXPECT_EQ(Data("0707SL005Chldb.csv"), Crlf({kShortRow, kShortRow})) << c.what;
            if (held) EXPECT_EQ(Data("0707SLChldb.csv"), Crlf({kShortHeader})) << c.what;
            EXPECT_EQ(Data("0707SL005Chldb1.csv"), Crlf({kLongHeader, kLongRow, kLongRow})) << c.what;
        }
}

TEST_F(DatabaseExportsTest, StationExportThatCannotBeWrittenIsAFileError) {
    std::filesystem::create_directories(home.path / "drives/x/chl/0707SL005Chldb1.csv");
    ExportFiles exports;
    EXPECT_FALSE(OpenExportFiles(program, exports));
    program.shared.DataPath = "X:\\missing\\";
    program.station.ChldbPath = "X:\\missing\\0707SLChldb.csv";
    EXPECT_FALSE(OpenExportFiles(program, exports));
}

TEST_F(DatabaseExportsTest, PreparedFilesOpenWhenClosedUnderTheirFirstRowsNames) {
    ExportFiles exports;
    PrepareExportFiles(program, exports);
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SLChldb.csv")) << "nothing is touched before the writing";
    ASSERT_TRUE(WriteExportLines(program, exports, Measured()));
    program.station.ProcNumber = "006";  // a second cast in the table
    StaInfo(program, 0).text = "006";
    ASSERT_TRUE(WriteExportLines(program, exports, Measured()));
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SLChldb.csv"));
    ASSERT_TRUE(CloseExportFiles(program, exports));
    EXPECT_EQ(Data("0707SLChldb.csv"),
              Crlf({kShortHeader, kShortRow, ReplaceAll(kShortRow, ",005,", ",006,")}));
    EXPECT_EQ(Data("0707SL005Chldb1.csv"),
              Crlf({kLongHeader, kLongRow, ReplaceAll(kLongRow, ",005,", ",006,")}));
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SL006Chldb1.csv"));
}

TEST_F(DatabaseExportsTest, CloseThatFailsCanBeTriedAgainWithoutDoubleLines) {
    const auto blocked = home.path / "drives/x/chl/0707SL005Chldb1.csv";
    std::filesystem::create_directories(blocked);
    ExportFiles exports;
    PrepareExportFiles(program, exports);
    ASSERT_TRUE(WriteExportLines(program, exports, Measured()));
    EXPECT_FALSE(CloseExportFiles(program, exports));
    std::filesystem::remove(blocked);
    ASSERT_TRUE(CloseExportFiles(program, exports));
    EXPECT_EQ(Data("0707SLChldb.csv"), Crlf({kShortHeader, kShortRow}));
    EXPECT_EQ(Data("0707SL005Chldb1.csv"), Crlf({kLongHeader, kLongRow}));
}

TEST_F(DatabaseExportsTest, BackupStationLineHoldsOnlyTheStationAndTheSystemsTime) {
    BlankBox(program, 0).text = "0";  // not completed on this path
    ASSERT_TRUE(WriteBackupStationLine(program));
    host.now = DateTime{2007, 7, 10, 9, 5, 0};
    ASSERT_TRUE(WriteBackupStationLine(program));
    const std::string line1 =
        "0707SL,93.3,70.0,005,,,,,0,,,,,,,7/10/2007,15:05,7/10/2007,7:15:30 "
        "PM,TQA,KALDER,1.5210,5.0110,0.00987,"
        "2.011,,,,,,,0.0450,,,,,,,,,,,,,,,,";
    const std::string line2 =
        "0707SL,93.3,70.0,005,,,,,0,,,,,,,7/10/2007,15:05,7/10/2007,9:05:00 "
        "AM,TQA,KALDER,1.5210,5.0110,0.00987,"
        "2.011,,,,,,,0.0450,,,,,,,,,,,,,,,,";
    EXPECT_EQ(home.Read("drives/x/backup/0707SL005Chldb1.csv"), Crlf({kLongHeader, line1, line2}));
    EXPECT_EQ(BlankBox(program, 0).text, "0");
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SLChldb.csv"));
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SL005Chldb1.csv"));
}

}  // namespace
}  // namespace tavo
