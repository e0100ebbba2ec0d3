#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainMenu.h"
#include "app/RunButtons.h"
#include "app/WhatsNextDialog.h"
#include "archive/seabass_checker.h"
#include "common/Text.h"
#include "config/ConfigurationTemplate.h"
#include "cruisedb/CruiseDatabase.h"
#include "model/AquireScreen.h"
#include "model/Events.h"
#include "model/RunSteps.h"
#include "model/WhatsNextScreen.h"
#include "output/CruiseRebuild.h"
#include "output/PigmentCalculation.h"
#include "output/StationSave.h"
#include "station/StationTableOperations.h"
#include "station/StationTransitions.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

constexpr const char* kDataFolder = "drives/q/quarn/2007/0707/chl/";
constexpr int kFirstStation = 2;  // the template's last station is 1
// Enough to pass tube 999: stations 2 to 73 hold 1092 bottles, which takes the count from 1 to
// 1093.
constexpr int kStations = 72;
constexpr int kStationsPerSession = 12;

// Three digits with leading zeros, 8 giving "008", as in the station file names and in ProcNumber.
std::string Number(int station) {
    return PadText(std::to_string(station), 3, "L", "0");
}

// 6 to 24 bottles, as the casts of a cruise come.
int BottlesOf(int station) {
    // 7 and 19 share no factor, so any 19 stations in a row take each count from 6 to 24 once.
    // Station 2 has 6 + 14 = 20 bottles, station 3 has 6 + 21 % 19 = 8.
    return 6 + (station * 7) % 19;
}

// Builds a station file as it is before any reading: four heading lines, a line with the number
// and the bottle count, then a line for each bottle. The blanks before the count keep it
// right-aligned, so station 3 gives "003   8" and station 2 gives "002  20".
std::string BaseFile(int station) {
    const int bottles = BottlesOf(station);
    std::string text = "93.3 " + std::to_string(station) +
                       ".0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n" + Number(station) +
                       (bottles < 10 ? "   " : "  ") + std::to_string(bottles) + " 0.00987 2.011\r\n";
    for (int i = 1; i <= bottles; ++i)
        text += "2 " + PadText(std::to_string(i), 2, "L", "0") + "    3  138 8 \r\n";
    return text;
}

// One start of the program on the cruise's home: main menu, Run Samples, login.
struct Session {
    // Logging in loads the station after the last one recorded in tavo.cfg, so the tests read
    // ProcNumber and the table straight after construction.
    explicit Session(const test::TempHome& home) : program(host, home.Files()) {
        AttachWindows(program);
        LoadMainMenu(program);
        Click(program, program.screens.FrmMain, program.screens.FrmMain.At("Command1", 0));
        Screen& login = program.screens.frmLogin;
        login.At("Combo1").text = "TQA";
        Click(program, login, login.At("cmdOK"));
    }
    // Declared before the program, which is built on it; members are built in this order and
    // destroyed in the reverse one.
    test::FakeHost host;
    Program program;
};

// Cuts n lines off the front, so n counts from 0 and must be a line the file has. It reads the
// disk, so the tests see what a restart would see.
std::string FileLine(const test::TempHome& home, int n) {
    std::string text = home.Read("tavo.cfg");
    for (int i = 0; i < n; ++i) text = text.substr(text.find("\r\n") + 2);
    return text.substr(0, text.find("\r\n"));
}

// A cruise long enough for the tube numbers to pass 999, with the program started again every few
// stations: every station's vials follow on from the last, and tavo.cfg keeps its layout.
TEST(LongCruise, TubeNumbersPast999StayInOrderAcrossSavesAndRestarts) {
    test::TempHome home;
    // The template's lines get the CRLF endings that FileLine cuts at.
    home.Write("tavo.cfg", [] {
        std::string text;
        for (const std::string& line : ConfigurationTemplate()) text += line + "\r\n";
        return text;
    }());
    // One file more than the stations run, because finishing the last station moves on to the
    // next.
    for (int s = kFirstStation; s < kFirstStation + kStations + 1; ++s)
        home.Write(std::string(kDataFolder) + "chl" + Number(s), BaseFile(s));
    const auto templateLines = ConfigurationTemplate();
    int lastTube = 1;  // the template's tube count
    std::unique_ptr<Session> session;
    for (int s = kFirstStation; s < kFirstStation + kStations; ++s) {
        // 72 stations in groups of 12 give six starts, at stations 2, 14, 26 and so on. Each start
        // has only the files of the home to go on from.
        if ((s - kFirstStation) % kStationsPerSession == 0) {
            session.reset();  // the program before ends first, and its locks with it
            session = std::make_unique<Session>(home);
        }
        Program& p = session->program;
        StationState& station = p.station;
        // Holds right after a restart and after a move to the next station alike; the checks below
        // build on it.
        ASSERT_EQ(station.ProcNumber, Number(s));
        ASSERT_EQ(station.SampleCount, BottlesOf(s));
        for (int row = 1; row <= station.SampleCount; ++row) {
            // Station 2 gets vials 2 to 21, station 3 then 22 to 29.
            ASSERT_EQ(station.table.Cell(row, kColVial), std::to_string(lastTube + row)) << "station " << s;
            station.table.SetCell(row, kColRb, "0.9000");
            station.table.SetCell(row, kColRa, "0.5000");
        }
        lastTube += station.SampleCount;
        // Puts the run where it stands after its last reading: on the last row, with the
        // what's-next step due.
        station.CurrentRow = station.SampleCount;
        RunStep(p) = std::string(kStepWhatsNext);
        OpenWhatsNext(p);
        Screen& dialog = p.screens.frmWhatsNext;
        Click(p, dialog, dialog.At("Option1", kNextStationChoice));
        Click(p, dialog, dialog.At("cmdOK"));
        // The first 35 columns hold the value and the rest the comment, so a count that grows to
        // four digits must not push the comment along.
        const std::string tubeLine = FileLine(home, 28);
        ASSERT_EQ(Trim(tubeLine.substr(0, 35)), std::to_string(lastTube)) << "station " << s;
        ASSERT_EQ(tubeLine.substr(35), templateLines[28].substr(35)) << "station " << s;
        ASSERT_EQ(FileLine(home, 21).substr(35), templateLines[21].substr(35));
        ASSERT_EQ(Trim(FileLine(home, 21).substr(0, 35)), Number(s));
    }
    EXPECT_GT(lastTube, 999 + 24) << "the cruise must pass tube 999 by more than a station";
    // The run should raise no message; any that the current session holds is reported with its
    // text.
    for (const auto& m : session->host.messages) ADD_FAILURE() << m.title << ": " << m.text;
}

// Follows the order of a user's typing. The text is set straight into the control, so it is
// leaving the control that makes the program load the typed station.
void TypeProcNumber(Program& p, const std::string& number) {
    Screen& screen = p.screens.frmAquire;
    EnterControl(p, screen, StaInfo(p, 0));
    StaInfo(p, 0).text = number;
    LeaveControl(p, screen, StaInfo(p, 0));
}

// The vials in row order, so front() belongs to the first sample and back() to the last.
std::vector<std::string> Vials(const Program& p) {
    std::vector<std::string> vials;
    for (int row = 1; row <= p.station.SampleCount; ++row)
        vials.push_back(p.station.table.Cell(row, kColVial));
    return vials;
}

// A lab run typed into Proc # between two stations: its vials are its own, Skip gives no vial to two
// rows, and the cruise's last station and tube count stay where the station before left them.
TEST(LabRun, LeavesTheLastStationAndTheTubeCountAsTheyWere) {
    test::TempHome home;
    std::string cfg;
    for (std::string line : ConfigurationTemplate()) {
        // The last station becomes 7 and the tube count 30, so that the program starts on 008 with
        // vial 31. Both replacements keep the length of the line, and so the column of its
        // comment.
        if (line.rfind("1 ", 0) == 0 && line.find("21 - Proc") != std::string::npos) line[0] = '7';
        if (line.find("28 - Tube count") != std::string::npos) line.replace(0, 2, "30");
        cfg += line + "\r\n";
    }
    home.Write("tavo.cfg", cfg);
    // Station 8 has 24 bottles, station 9 has 12 and the lab run 990 has 20.
    for (int s : {8, 9, 990}) home.Write(std::string(kDataFolder) + "chl" + Number(s), BaseFile(s));
    {
        Session session(home);
        Program& p = session.program;
        ASSERT_EQ(p.station.ProcNumber, "008");
        const std::vector<std::string> station8 = Vials(p);
        ASSERT_EQ(station8.front(), "31");
        TypeProcNumber(p, "990");
        ASSERT_EQ(p.station.ProcNumber, "990");
        ASSERT_EQ(p.station.SampleCount, BottlesOf(990));
        // The lab run counts its own vials, 1 to 20, instead of going on from 54.
        EXPECT_EQ(Vials(p).front(), "1");
        EXPECT_EQ(Vials(p).back(), std::to_string(BottlesOf(990)));
        EXPECT_EQ(Trim(Left(p.configuration.lines[21], 35)), "7") << "not even in memory";
        // Loading moves the counter in memory to 30 + 24 = 54 before anything is saved; tavo.cfg
        // still says 30.
        EXPECT_EQ(p.station.VialCounter, 30 + BottlesOf(8)) << "the load of 008 gave out its vials";
        // Skip the second sample: every row keeps a vial of its own.
        p.run.RunMode = std::string(kModeSample);
        p.station.CurrentRow = 2;
        SkipCurrent(p);
        std::vector<std::string> lab = Vials(p);
        // Sorting brings equal vials side by side, so adjacent_find reaches the end only if no two
        // are alike.
        std::sort(lab.begin(), lab.end());
        EXPECT_EQ(std::adjacent_find(lab.begin(), lab.end()), lab.end()) << "a vial on two rows";
        // The skip renumbers vials of the lab run, but the cruise's counter has to stay at 54.
        EXPECT_EQ(p.station.VialCounter, 30 + BottlesOf(8));
        p.station.CurrentRow = p.station.SampleCount;
        RunStep(p) = std::string(kStepWhatsNext);
        SaveStation(p);
        RecordStationInConfiguration(p);
        // The whole line is compared, so neither the number nor its comment may have moved when
        // the lab run was recorded.
        EXPECT_EQ(FileLine(home, 21), ConfigurationTemplate()[21].replace(0, 1, "7"));
        EXPECT_EQ(FileLine(home, 28), ConfigurationTemplate()[28].replace(0, 2, "30"));
        // The station after the lab run goes on from the cruise's own count.
        TypeProcNumber(p, "009");
        // 55, the one after the last vial given to 008.
        EXPECT_EQ(Vials(p).front(), std::to_string(30 + BottlesOf(8) + 1));
        for (const auto& m : session.host.messages) ADD_FAILURE() << m.title << ": " << m.text;
    }
    // The block above has ended the first session before this one opens the same home. 008 was
    // loaded but never saved, so it comes up again, with the vials it had.
    Session again(home);
    EXPECT_EQ(again.program.station.ProcNumber, "008") << "the next start asks for the station after 007";
    EXPECT_EQ(Vials(again.program).front(), "31");
}

// Drops the CR of each line and leaves out empty lines, so the positions used below count only
// lines with text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string& line : testing::SplitAt(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// A cruise as the files and the database leave it: stations one after another, a lab run typed into
// Proc # half way, a station extracted in 10 mL, a skipped sample, a second cast in one table.
TEST(LongCruise, TheFilesAndTheDatabaseOfACruiseKeepEveryValue) {
    constexpr int kLast = 33;
    constexpr int kSkippedAt = 10;  // row 3 skipped
    constexpr int k10mLAt = 14;
    constexpr int kLabAfter = 17;    // the lab run 990 between 017 and 018
    constexpr int kTwoCastsAt = 22;  // bottles 01..08, then 01..05 of the second cast: saved as 023
    // The database is looked for below in the home's own cruises folder, so a value from the
    // surrounding environment must not be in force.
    unsetenv(kCruiseDatabaseVariable);
    test::TempHome home;
    home.Write("tavo.cfg", [] {
        std::string text;
        for (const std::string& line : ConfigurationTemplate()) text += line + "\r\n";
        return text;
    }());
    for (int s = kFirstStation; s <= kLast; ++s) {
        // No file for 023: the second cast in the table of 022 takes that number when it is saved.
        if (s == kTwoCastsAt + 1) continue;
        std::string base = BaseFile(s);
        // Thirteen rows in one table, whose bottle numbers start again at 1 in row 9.
        if (s == kTwoCastsAt) {
            base = "93.3 22.0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n022  13 0.00987 2.011\r\n";
            for (int i = 1; i <= 13; ++i)
                base += "2 " + PadText(std::to_string(i <= 8 ? i : i - 8), 2, "L", "0") + "    3  138 8 \r\n";
        }
        home.Write(std::string(kDataFolder) + "chl" + Number(s), base);
    }
    // Each cast's CTD header: its position and time.
    for (int s = kFirstStation; s <= kLast; ++s)
        home.Write("drives/q/quarn/2007/0707/CTD/0707" + Number(s) + ".hdr",
                   "** Station: 93.3 " + std::to_string(s == kTwoCastsAt + 1 ? kTwoCastsAt : s) +
                       ".0\r\n** Cast type: ROS\r\n* NMEA Latitude = 32 " + std::to_string(10 + s) +
                       ".02 N\r\n* NMEA Longitude = 117 23.56 W\r\n* NMEA UTC (Time) = Jul " +
                       std::to_string(1 + s / 4) + " 2007 1" + std::to_string(s % 4) + ":05:33\r\n");
    // 034 is loaded when 033 is finished but never read. The rebuild at the end has to pass over
    // it.
    home.Write(std::string(kDataFolder) + "chl" + Number(kLast + 1), BaseFile(kLast + 1));
    home.Write(std::string(kDataFolder) + "chl990", BaseFile(990));
    Session session(home);
    Program& p = session.program;
    int lastTube = 1;
    // Checks the vials of the loaded station, fills its rows, moves the tube count on and leaves
    // the run at the what's-next step. Saving is left to the caller, because a lab run and the
    // station before it are saved without the dialog.
    const auto run = [&](bool lab) {
        StationState& station = p.station;
        const int number = std::stoi(station.ProcNumber);
        for (int row = 1; row <= station.SampleCount; ++row)
            if (!lab) EXPECT_EQ(station.table.Cell(row, kColVial), std::to_string(lastTube + row)) << number;
        for (int row = 1; row <= station.SampleCount; ++row) {
            // Set before the row is computed, so that the pigments come out for 10 mL.
            if (number == k10mLAt) station.table.SetCell(row, kColExV, "10");
            if (number == kSkippedAt && row == 3) {
                p.run.RunMode = std::string(kModeSample);
                station.CurrentRow = 3;
                SkipCurrent(p);
                // The skipped row gets no readings, and the database must show it without values.
                continue;
            }
            // The value changes with the row, 0.9100 in row 1 and 0.9200 in row 2, so rows that
            // trade places are noticed.
            station.table.SetCell(row, kColRb, "0.9" + std::to_string(row % 10) + "00");
            station.table.SetCell(row, kColRa, "0.5000");
            // The readings are written straight into the table, so the row's results have to be
            // computed here by hand.
            ComputeReplacedRow(p, row);
        }
        if (number == kSkippedAt) {
            // The skipped sample used no vial: the next takes its number, the skipped row keeps it.
            EXPECT_EQ(station.table.Cell(3, kColVial), std::to_string(lastTube + 3));
            EXPECT_EQ(station.table.Cell(4, kColVial), std::to_string(lastTube + 3));
            // Station 10 has 19 rows but used 18 vials; taking one off here makes up for the full
            // row count added below.
            lastTube -= 1;
        }
        if (!lab) lastTube += station.SampleCount;
        station.CurrentRow = station.SampleCount;
        RunStep(p) = std::string(kStepWhatsNext);
    };
    for (int s = kFirstStation; s <= kLast; ++s) {
        if (s == kTwoCastsAt + 1) continue;  // the second cast took its number
        ASSERT_EQ(p.station.ProcNumber, Number(s));
        run(false);
        if (s == kLabAfter) {
            // Saved directly, because the dialog would go on to 018 before the lab run could be
            // typed.
            SaveStation(p);
            RecordStationInConfiguration(p);
            TypeProcNumber(p, "990");
            ASSERT_EQ(p.station.ProcNumber, "990");
            run(true);
            SaveStation(p);
            RecordStationInConfiguration(p);
            EXPECT_EQ(Trim(FileLine(home, 21).substr(0, 35)), Number(s)) << "the lab run";
            EXPECT_EQ(Trim(FileLine(home, 28).substr(0, 35)), std::to_string(lastTube)) << "the lab run";
            // The lab run does not lead back to the cruise here, so the next station is typed too.
            TypeProcNumber(p, Number(s + 1));
            continue;
        }
        // The save of the second cast asks for an answer, which has to be queued before the
        // dialog's OK.
        if (s == kTwoCastsAt) session.host.answers.push_back(Answer::OK);  // where the second cast went
        OpenWhatsNext(p);
        Screen& dialog = p.screens.frmWhatsNext;
        Click(p, dialog, dialog.At("Option1", kNextStationChoice));
        Click(p, dialog, dialog.At("cmdOK"));
        ASSERT_EQ(Trim(FileLine(home, 28).substr(0, 35)), std::to_string(lastTube)) << "station " << s;
        // After 022 the recorded number is 023, the number the second cast took, so the program
        // goes on with 024.
        ASSERT_EQ(Trim(FileLine(home, 21).substr(0, 35)), Number(s == kTwoCastsAt ? s + 1 : s)) << s;
        for (const int n : {21, 28})
            ASSERT_EQ(FileLine(home, n).substr(35), ConfigurationTemplate()[n].substr(35));
    }
    for (const auto& m : session.host.messages)
        if (m.title != "Second Cast") ADD_FAILURE() << m.title << ": " << m.text;
    EXPECT_EQ(Trim(FileLine(home, 28).substr(0, 35)), std::to_string(lastTube));

    // Every export keys its rows on the three-digit processing number of the station file.
    std::set<std::string> saved;
    // 023 is in the set although it had no base file, since its rows were saved under that number.
    for (int s = kFirstStation; s <= kLast; ++s) saved.insert(Number(s));
    saved.insert("990");
    const std::string folder = kDataFolder;
    std::set<std::string> exported;
    for (const std::string& line : Lines(home.Read(folder + "0707SLChldb.csv"))) {
        if (line.starts_with("CruzID,")) continue;
        // Field 3 is the processing number; a set is enough, because a station has many rows.
        exported.insert(testing::SplitAt(line, ',').at(3));
    }
    EXPECT_EQ(exported, saved);

    // The station export of a save holds its whole table: the second cast's rows too.
    for (const std::string& proc : saved) {
        // The second cast has no station export of its own; its rows stand in the one of 022,
        // checked below.
        if (proc == Number(kTwoCastsAt + 1)) continue;
        const auto lines = Lines(home.Read(folder + "0707SL" + proc + "Chldb1.csv"));
        ASSERT_GT(lines.size(), 1u) << proc;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string field = testing::SplitAt(lines[i], ',').at(3);
            const bool secondCast = proc == Number(kTwoCastsAt) && i > 8;
            EXPECT_EQ(field, secondCast ? Number(kTwoCastsAt + 1) : proc) << proc << ": " << lines[i];
        }
    }
    // The station files keep each row's extraction volume.
    for (const int s : {k10mLAt - 1, k10mLAt}) {
        const auto lines = Lines(home.Read(folder + "chl" + Number(s)));
        ASSERT_EQ(lines.size(), 5u + static_cast<std::size_t>(BottlesOf(s)));
        for (std::size_t i = 5; i < lines.size(); ++i) {
            // Columns are parted by runs of blanks, which split into empty pieces; those are
            // dropped before the fields are counted.
            std::vector<std::string> fields;
            for (const std::string& f : testing::SplitAt(lines[i], ' '))
                if (!f.empty()) fields.push_back(f);
            ASSERT_EQ(fields.size(), 9u) << lines[i];
            // Field 4 is the volume. The base files hold 8 there, so the 10 can only come from the
            // table.
            EXPECT_EQ(fields[4], s == k10mLAt ? "10" : "8") << lines[i];
        }
    }

    // The database: one row a station file, the lab run marked, NULL for what was never read.
    const auto database = home.path / "cruises" / "0707SL.sqlite";
    const std::vector<CruiseStation> stations = ReadCruiseStations(database);
    std::set<std::string> stored;
    for (const CruiseStation& st : stations) {
        stored.insert(st.procNumber);
        const int number = std::stoi(st.procNumber);
        EXPECT_EQ(st.labRun, number == 990) << st.procNumber;
        EXPECT_EQ(st.cast, number == kTwoCastsAt + 1 ? 2 : 1) << st.procNumber;
        EXPECT_EQ(st.endBlank, std::nullopt) << st.procNumber << ": no end blank was read";
        EXPECT_EQ(st.lowCoproEnd, std::nullopt) << st.procNumber;
        EXPECT_EQ(st.highCoproEnd, std::nullopt) << st.procNumber;
        if (st.labRun) EXPECT_EQ(st.filtrationTime, "");
        // The 13 rows of the shared table are divided between two stations in the database, 8
        // under 022 and 5 under 023.
        const std::size_t bottles = number == kTwoCastsAt       ? 8u
                                    : number == kTwoCastsAt + 1 ? 5u
                                                                : static_cast<std::size_t>(BottlesOf(number));
        ASSERT_EQ(st.samples.size(), bottles) << st.procNumber;
        for (const CruiseSampleRow& r : st.samples) {
            EXPECT_EQ(r.extractMl, number == k10mLAt ? 10 : 8) << st.procNumber << " row " << r.row;
            // The skipped sample keeps its row, so the count above includes it, but its readings
            // and results must be empty rather than zero.
            const bool skipped = number == kSkippedAt && r.row == 3;
            EXPECT_EQ(r.rb.has_value(), !skipped) << st.procNumber << " row " << r.row;
            EXPECT_EQ(r.chlaUgL.has_value(), !skipped) << st.procNumber << " row " << r.row;
            if (skipped) EXPECT_EQ(r.rbTime, "");
        }
        // Rows keep their place in the shared table, so the second cast begins at 9, not at 1.
        if (number == kTwoCastsAt + 1) EXPECT_EQ(st.samples.front().row, 9);
    }
    EXPECT_EQ(stored, saved);
    // Takes the first sample, which is never the skipped one, so the value is there to be read. A
    // number that is not found gives 0.
    const auto chla = [&](const std::string& proc) {
        for (const CruiseStation& st : stations)
            if (st.procNumber == proc) return *st.samples.front().chlaUgL;
        return 0.0;
    };
    // Row 1 has the same readings and filtered volume at both stations, so the result should grow
    // with the extract volume alone, by 10 / 8 = 1.25.
    EXPECT_NEAR(chla(Number(k10mLAt)), chla(Number(k10mLAt - 1)) * 10 / 8, 0.002)
        << "the same readings in 10 mL";

    // The SeaBASS file the last save left: valid, without the lab run, both casts of 022 told apart.
    const auto seabass = testing::CheckSeabass(Lines(home.Read(folder + "0707SL_pigments.sb")));
    EXPECT_EQ(testing::SeabassProblems(seabass), "");
    // Lab runs are left out of the count, while the skipped sample is in it: it still has a row in
    // the SeaBASS file.
    std::size_t samples = 0;
    for (const CruiseStation& st : stations)
        if (!st.labRun) samples += st.samples.size();
    EXPECT_EQ(seabass.rows.size(), samples);
    std::set<std::string> casts;
    for (const auto& row : seabass.rows) {
        // The name the lab run would have, from the "93.3 990.0" at the head of its base file.
        EXPECT_NE(row.at("station"), "93.3_990.0");
        // The CTD header of 023 names station 22.0 too, so the two casts share this station name
        // and differ in the cast column.
        if (row.at("station") == "93.3_22.0") casts.insert(row.at("cast"));
    }
    EXPECT_EQ(casts.size(), 2u);

    // A rebuild from the files gives every station the values of its save.
    const RebuildResult rebuilt = RebuildCruiseDatabase(p);
    EXPECT_EQ(rebuilt.error, "");
    // Only 034 may be passed over; the skipped sample at station 10 and the lab run are no reason
    // to leave a file out.
    ASSERT_EQ(rebuilt.skipped.size(), 1u);
    EXPECT_EQ(rebuilt.skipped[0].file + ": " + rebuilt.skipped[0].why,
              "chl" + Number(kLast + 1) + ": a base file never run");
    EXPECT_TRUE(rebuilt.incomplete.empty());
    const std::vector<CruiseStation> again = ReadCruiseStations(database);
    // Equal sizes are asserted first, because the loop walks both lists by one index and relies on
    // the same order.
    ASSERT_EQ(again.size(), stations.size());
    for (std::size_t i = 0; i < stations.size(); ++i) {
        const CruiseStation& a = stations[i];
        const CruiseStation& b = again[i];
        EXPECT_EQ(b.procNumber, a.procNumber);
        EXPECT_EQ(b.cast, a.cast) << a.procNumber;
        EXPECT_EQ(b.labRun, a.labRun) << a.procNumber;
        EXPECT_EQ(b.endBlank, a.endBlank) << a.procNumber;
        ASSERT_EQ(b.samples.size(), a.samples.size()) << a.procNumber;
        for (std::size_t k = 0; k < a.samples.size(); ++k) {
            const CruiseSampleRow& x = a.samples[k];
            const CruiseSampleRow& y = b.samples[k];
            // Compared exactly, with no tolerance, so the files must carry each value as the save
            // stored it. An empty value equals only another empty one, so the skipped row must
            // come back empty.
            EXPECT_EQ(std::tie(y.row, y.vial, y.bottle, y.depthM, y.filteredMl, y.extractMl, y.rb, y.ra,
                               y.chlaUgL, y.phaeoUgL, y.acidRatio, y.qc),
                      std::tie(x.row, x.vial, x.bottle, x.depthM, x.filteredMl, x.extractMl, x.rb, x.ra,
                               x.chlaUgL, x.phaeoUgL, x.acidRatio, x.qc))
                << a.procNumber << " row " << x.row;
        }
    }
}

}  // namespace
}  // namespace tavo
