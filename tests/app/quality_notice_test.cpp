// The bench's quality notice: a station saved through What's Next "Next Station" whose copro is
// past its action limit leaves the notice in the status bar when the next station comes up ready;
// an ordinary station leaves it empty and hidden. Another cruise in the same database, with a
// finding at the same processing number, is no part of it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "acquisition/run_fixture.h"
#include "app/WhatsNextDialog.h"
#include "cruisedb/CruiseDatabase.h"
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

CruiseStation Earlier(const std::string& cruise, const std::string& proc, double copro) {
    CruiseStation s;
    s.cruise = cruise;
    s.procNumber = proc;
    s.lineStation = "93.3 " + proc;
    s.readTime = "2007-07-09T10:00:00";
    s.lowCoproId = "3-1";
    s.lowCoproBegin = copro;
    return s;
}

// Stations 001 to 005 of cruise 0707SL already saved with copro 3-1 about 1.5; station 007 measured
// to its end, the What's Next dialog open.
class QualityNotice : public test::RunFixture {
protected:
    QualityNotice() {
        unsetenv(kCruiseDatabaseVariable);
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
        {
            auto db = OpenCruiseDatabase(CruiseDatabasePath(program));
            const double wobble[] = {0, 0.01, -0.01, 0.005, -0.005};
            for (int n = 1; n <= 5; ++n)
                WriteCruiseStations(*db, {Earlier("0707SL", "00" + std::to_string(n), 1.5 + wobble[n - 1])});
            // Another cruise in the same file, its station 007 far off its own reference.
            for (int n = 1; n <= 7; ++n)
                WriteCruiseStations(*db, {Earlier("0606XX", "00" + std::to_string(n), n == 7 ? 9.0 : 3.0)});
        }
        Step() = std::string(kStepWhatsNext);
        OpenWhatsNext(program);
        host.messages.clear();
    }
    // Station 007 read its copro 3-1 at copro, then Next Station through OK.
    void NextStationAfterCopro(const char* copro) {
        BlankBox(program, 6).text = copro;
        Screen& dialog = program.screens.frmWhatsNext;
        Click(program, dialog, dialog.At("Option1", kNextStationChoice));
        Click(program, dialog, dialog.At("cmdOK"));
        ASSERT_EQ(program.station.ProcNumber, "008");
        ASSERT_EQ(Step(), "Load Sample") << "the next station is ready";
    }
    Control& Notice() { return *QualityNoticePanel(program); }
};

TEST_F(QualityNotice, AStationPastItsActionLimitLeavesTheNoticeForTheNextStation) {
    NextStationAfterCopro("1.9000");
    EXPECT_EQ(Notice().text, "Quality of station 007: copro 3-1 +27 % (action) (see the quality page)");
    EXPECT_TRUE(Notice().visible);
    EXPECT_TRUE(host.messages.empty()) << "nothing waits for an answer";
}

TEST_F(QualityNotice, AnOrdinaryStationLeavesItEmpty) {
    Notice().text = "Quality of station 005: acid check (see the quality page)";  // what the save before left
    Notice().visible = true;
    NextStationAfterCopro("1.5030");
    EXPECT_EQ(Notice().text, "");
    EXPECT_FALSE(Notice().visible);
}

}  // namespace
}  // namespace tavo
