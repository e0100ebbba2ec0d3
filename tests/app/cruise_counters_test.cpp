#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/MainMenu.h"
#include "app/RunButtons.h"
#include "app/WhatsNextDialog.h"
#include "output/StationSave.h"
#include "station/StationTransitions.h"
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
    test::FakeHost host;
    Program program;
};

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
        const std::string tubeLine = FileLine(home, 28);
        ASSERT_EQ(Trim(tubeLine.substr(0, 35)), std::to_string(lastTube)) << "station " << s;
        ASSERT_EQ(tubeLine.substr(35), templateLines[28].substr(35)) << "station " << s;
        ASSERT_EQ(FileLine(home, 21).substr(35), templateLines[21].substr(35));
        ASSERT_EQ(Trim(FileLine(home, 21).substr(0, 35)), Number(s));
    }
    EXPECT_GT(lastTube, 999 + 24) << "the cruise must pass tube 999 by more than a station";
    for (const auto& m : session->host.messages) ADD_FAILURE() << m.title << ": " << m.text;
}

void TypeProcNumber(Program& p, const std::string& number) {
    Screen& screen = p.screens.frmAquire;
    EnterControl(p, screen, StaInfo(p, 0));
    StaInfo(p, 0).text = number;
    LeaveControl(p, screen, StaInfo(p, 0));
}

std::vector<std::string> Vials(const Program& p) {
    std::vector<std::string> vials;
    for (int row = 1; row <= p.station.SampleCount; ++row) vials.push_back(p.station.table.Cell(row, kColVial));
    return vials;
}

// A lab run typed into Proc # between two stations: its vials are its own, Skip gives no vial to two
// rows, and the cruise's last station and tube count stay where the station before left them.
TEST(LabRun, LeavesTheLastStationAndTheTubeCountAsTheyWere) {
    test::TempHome home;
    std::string cfg;
    for (std::string line : ConfigurationTemplate()) {
        if (line.rfind("1 ", 0) == 0 && line.find("21 - Proc") != std::string::npos) line[0] = '7';
        if (line.find("28 - Tube count") != std::string::npos) line.replace(0, 2, "30");
        cfg += line + "\r\n";
    }
    home.Write("tavo.cfg", cfg);
    for (int s : {8, 9, 990})
        home.Write(std::string(kDataFolder) + "chl" + Number(s), BaseFile(s));
    {
        Session session(home);
        Program& p = session.program;
        ASSERT_EQ(p.station.ProcNumber, "008");
        const std::vector<std::string> station8 = Vials(p);
        ASSERT_EQ(station8.front(), "31");
        TypeProcNumber(p, "990");
        ASSERT_EQ(p.station.ProcNumber, "990");
        ASSERT_EQ(p.station.SampleCount, BottlesOf(990));
        EXPECT_EQ(Vials(p).front(), "1");
        EXPECT_EQ(Vials(p).back(), std::to_string(BottlesOf(990)));
        EXPECT_EQ(Trim(Left(p.configuration.lines[21], 35)), "7") << "not even in memory";
        EXPECT_EQ(p.station.VialCounter, 30 + BottlesOf(8)) << "the load of 008 gave out its vials";
        // Skip the second sample: every row keeps a vial of its own.
        p.run.RunMode = std::string(kModeSample);
        p.station.CurrentRow = 2;
        SkipCurrent(p);
        std::vector<std::string> lab = Vials(p);
        std::sort(lab.begin(), lab.end());
        EXPECT_EQ(std::adjacent_find(lab.begin(), lab.end()), lab.end()) << "a vial on two rows";
        EXPECT_EQ(p.station.VialCounter, 30 + BottlesOf(8));
        p.station.CurrentRow = p.station.SampleCount;
        RunStep(p) = std::string(kStepWhatsNext);
        SaveStation(p);
        RecordStationInConfiguration(p);
        EXPECT_EQ(FileLine(home, 21), ConfigurationTemplate()[21].replace(0, 1, "7"));
        EXPECT_EQ(FileLine(home, 28), ConfigurationTemplate()[28].replace(0, 2, "30"));
        // The station after the lab run goes on from the cruise's own count.
        TypeProcNumber(p, "009");
        EXPECT_EQ(Vials(p).front(), std::to_string(30 + BottlesOf(8) + 1));
        for (const auto& m : session.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
    }
    Session again(home);
    EXPECT_EQ(again.program.station.ProcNumber, "008") << "the next start asks for the station after 007";
    EXPECT_EQ(Vials(again.program).front(), "31");
}

}  // namespace
}  // namespace tavo
