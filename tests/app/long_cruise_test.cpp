/*
 * Takes a simulated cruise through the menu, login and What's Next code, on a temporary home
 * folder and a fake host. Each station gets its readings written straight into the table, then
 * Next Station saves it and loads the one after. The test keeps its own running tube total and
 * compares it with the vials on screen and with tavo.cfg. Every 12 stations the program object is
 * torn down and built anew on the same home, so the numbering has to survive through the files
 * there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/WhatsNextDialog.h"
#include "common/Text.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/RunSteps.h"
#include "model/WhatsNextScreen.h"
#include "station/StationTableOperations.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kDataFolder = "drives/q/quarn/2007/0707/chl/";
constexpr int kFirstStation = 2;  // the template's last station is 1
constexpr int kStations = 72;
constexpr int kStationsPerSession = 12;

std::string Number(int station) {
    return PadText(std::to_string(station), 3, "L", "0");
}

// 6 to 24 bottles, as the casts of a cruise come.
int BottlesOf(int station) {
    // The remainder runs from 0 to 18. Station 2 gives 14 % 19 = 14, so 20 bottles; station 3
    // gives 21 % 19 = 2, so 8.
    return 6 + (station * 7) % 19;
}

std::string BaseFile(int station) {
    const int bottles = BottlesOf(station);
    std::string text = "93.3 " + std::to_string(station) + ".0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n" +
                       Number(station) + (bottles < 10 ? "   " : "  ") + std::to_string(bottles) +
                       " 0.00987 2.011\r\n";
    for (int i = 1; i <= bottles; ++i)
        text += "2 " + PadText(std::to_string(i), 2, "L", "0") + "    3  138 8 \r\n";
    return text;
}

// One start of the program on the cruise's home: main menu, Run Samples, login.
struct Session {
    explicit Session(const test::TempHome& home) : program(host, home.Files()) {
        AttachWindows(program);
        LoadMainMenu(program);
        Click(program, program.screens.FrmMain, program.screens.FrmMain.At("Command1", 0));
        Screen& login = program.screens.frmLogin;
        login.At("Combo1").text = "TQA";
        Click(program, login, login.At("cmdOK"));
    }
    // Members are built in declaration order and program is built from host, so host must stay
    // first; it is then also destroyed last.
    test::FakeHost host;
    Program program;
};

// n counts from 0, and the file must have at least n line ends.
std::string FileLine(const test::TempHome& home, int n) {
    std::string text = home.Read("tavo.cfg");
    for (int i = 0; i < n; ++i) text = text.substr(text.find("\r\n") + 2);
    return text.substr(0, text.find("\r\n"));
}

// A cruise long enough for the tube numbers to pass 999, with the program started again every few
// stations: every station's vials follow on from the last, and tavo.cfg keeps its layout.
TEST(LongCruise, TubeNumbersPast999StayInOrderAcrossSavesAndRestarts) {
    test::TempHome home;
    home.Write("tavo.cfg", [] {
        std::string text;
        for (const std::string& line : ConfigurationTemplate()) text += line + "\r\n";
        return text;
    }());
    // One file more than the stations measured, because Next Station on 073 still has to load 074.
    for (int s = kFirstStation; s < kFirstStation + kStations + 1; ++s)
        home.Write(std::string(kDataFolder) + "chl" + Number(s), BaseFile(s));
    const auto templateLines = ConfigurationTemplate();
    int lastTube = 1;  // the template's tube count
    std::unique_ptr<Session> session;
    for (int s = kFirstStation; s < kFirstStation + kStations; ++s) {
        if ((s - kFirstStation) % kStationsPerSession == 0) {
            session.reset();  // the program before ends first, and its locks with it
            session = std::make_unique<Session>(home);
        }
        Program& p = session->program;
        StationState& station = p.station;
        ASSERT_EQ(station.ProcNumber, Number(s));
        ASSERT_EQ(station.SampleCount, BottlesOf(s));
        for (int row = 1; row <= station.SampleCount; ++row) {
            // Station 002 starts from a count of 1 and has 20 bottles, so its vials are 2 to 21
            // and station 003 must begin at 22.
            ASSERT_EQ(station.table.Cell(row, kColVial), std::to_string(lastTube + row)) << "station " << s;
            station.table.SetCell(row, kColRb, "0.9000");
            station.table.SetCell(row, kColRa, "0.5000");
        }
        lastTube += station.SampleCount;
        station.CurrentRow = station.SampleCount;
        RunStep(p) = std::string(kStepWhatsNext);
        OpenWhatsNext(p);
        Screen& dialog = p.screens.frmWhatsNext;
        Click(p, dialog, dialog.At("Option1", kNextStationChoice));
        Click(p, dialog, dialog.At("cmdOK"));
        // The value fills the first 35 characters and the template's text follows, so a fourth
        // digit must not shift the rest.
        const std::string tubeLine = FileLine(home, 28);
        ASSERT_EQ(Trim(tubeLine.substr(0, 35)), std::to_string(lastTube)) << "station " << s;
        ASSERT_EQ(tubeLine.substr(35), templateLines[28].substr(35)) << "station " << s;
        ASSERT_EQ(FileLine(home, 21).substr(35), templateLines[21].substr(35));
        ASSERT_EQ(Trim(FileLine(home, 21).substr(0, 35)), Number(s));
    }
    // The 72 stations hold 1092 bottles, so the count ends at 1093, above the 1023 asked for here.
    EXPECT_GT(lastTube, 999 + 24) << "the cruise must pass tube 999 by more than a station";
    for (const auto& m : session->host.messages) ADD_FAILURE() << m.title << ": " << m.text;
}

}  // namespace
}  // namespace tavo
