// The station save's write into the cruise database: what it holds, and what a failed, killed,
// locked or damaged database leaves.

#include "output/CruiseRecord.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "common/Text.h"
#include "cruisedb/CheckedVfs.h"
#include "cruisedb/CruiseDatabase.h"
#include "model/AquireScreen.h"
#include "model/WhatsNextScreen.h"
#include "output/CruiseRebuild.h"
#include "output/StationSave.h"
#include "output_fixture.h"
#include "station/CtdImport.h"

namespace tavo {
namespace {

using test::OutputFixture;

ino_t Inode(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

class CruiseRecordTest : public OutputFixture {
protected:
    CruiseRecordTest() {
        unsetenv(kCruiseDatabaseVariable);
        BuildWhatsNextScreen(program.screens.frmWhatsNext, program.configuration);
        Screen& dialog = program.screens.frmWhatsNext;
        dialog.At("Check2", kPrinterOnlineBox).checked = false;
        dialog.At("Check2", kAccessFileBox).checked = true;
        program.station.BaseFilePath = "X:\\chl\\chl005";
        program.station.BackupResultLog = "X:\\backup\\chl005.prn";
        program.run.LogStamp = "7/10/2007,7:14:59 PM";
        program.station.ctd.Latitude = 32.9003;
        program.station.ctd.Longitude = -117.3927;
        program.station.ctd.UtcTrip = "2007-07-10T13:05:33Z";
        program.station.ctd.UtcTripSource = kUtcFromNmea;
        program.station.ctd.CastType = "ROS";
        home.Write("drives/x/chl/chl005", "created\r\n");
    }
    ~CruiseRecordTest() override { SetCruiseFileCallCheck({}); }

    void Rows(const std::vector<std::vector<std::string>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const RowTexts texts = Row(rows[i]);
            for (int column = 0; column < kTableColumns; ++column)
                program.station.table.SetCell(static_cast<int>(i) + 1, column,
                                              texts[static_cast<std::size_t>(column)]);
        }
        program.station.SampleCount = static_cast<short>(rows.size());
        program.station.CurrentRow = static_cast<short>(rows.size());
    }
    void Station005() {
        Rows({{"21", "07", "10", "0.9000", "0.5000", "0.123", "0.045", "1.80", "", "138", "8", "", "", ""},
              {"22", "08", "50", "0.8000", "0.5000", "0.099", "0.061", "1.60", "***", "138", "8", "", "torn",
               "re-read"},
              {"23", "09", "100", "-99.000", "-99.000", "", "", "", "", "138", "8", "", "", "skipped"}});
    }
    std::filesystem::path Database() const { return home.path / "cruises" / "0707SL.sqlite"; }
    std::vector<CruiseStation> Stations() const { return ReadCruiseStations(Database()); }
};

TEST_F(CruiseRecordTest, TheSaveWritesTheStationAndItsSamplesAndACopyToTheBackupFolder) {
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    EXPECT_TRUE(host.messages.empty());
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    const CruiseStation& s = stations[0];
    EXPECT_EQ(s.cruise, "0707SL");
    EXPECT_EQ(s.procNumber, "005");
    EXPECT_EQ(s.cast, 1);
    EXPECT_EQ(s.lineStation, "93.3 70.0");
    EXPECT_EQ(s.line, "93.3");
    EXPECT_EQ(s.station, "70.0");
    EXPECT_EQ(s.castType, "ROS");
    EXPECT_EQ(s.operatorInitials, "TQA");
    EXPECT_EQ(s.fluorometer, "KALDER");
    EXPECT_EQ(s.runDate, "2007-07-10T19:14:59");
    EXPECT_EQ(s.readTime, "2007-07-10T19:15:30");
    EXPECT_EQ(s.filtrationTime, "2007-07-10T15:05:00");
    EXPECT_EQ(s.beginBlank, 0.0412);
    EXPECT_EQ(s.endBlank, 0.0431);
    EXPECT_EQ(s.averageBlank, 0.045);
    EXPECT_EQ(s.lowCoproId, "3-1");
    EXPECT_EQ(s.lowCoproBegin, 1.521);
    EXPECT_EQ(s.lowCoproEnd, 1.534);
    EXPECT_EQ(s.highCoproId, "2-5");
    EXPECT_EQ(s.highCoproEnd, 5.022);
    EXPECT_EQ(s.calibrationF, 0.00987);
    EXPECT_EQ(s.calibrationTau, 2.011);
    EXPECT_EQ(s.latitude, 32.9003);
    EXPECT_EQ(s.utcTrip, "2007-07-10T13:05:33Z");
    EXPECT_EQ(s.utcTripSource, kUtcFromNmea);
    EXPECT_NE(s.programVersion, "");
    ASSERT_EQ(s.samples.size(), 3u);
    const CruiseSampleRow& flagged = s.samples[1];
    EXPECT_EQ(flagged.vial, "22");
    EXPECT_EQ(flagged.bottle, "08");
    EXPECT_EQ(flagged.depthM, 50);
    EXPECT_EQ(flagged.rb, 0.8);
    EXPECT_EQ(flagged.chlaUgL, 0.099);
    EXPECT_EQ(flagged.acidRatio, 1.6);
    EXPECT_EQ(flagged.qc, "***");
    EXPECT_EQ(flagged.filtCom, "torn");
    EXPECT_EQ(flagged.readCom, "re-read");
    const CruiseSampleRow& skipped = s.samples[2];
    EXPECT_FALSE(skipped.rb || skipped.ra || skipped.chlaUgL) << "a skipped reading is no value";
    EXPECT_EQ(ReadCruiseStations(home.path / "drives/x/backup/0707SL.sqlite"), stations);
}

TEST_F(CruiseRecordTest, ASecondSaveReplacesTheRowsAndASecondCastIsItsOwnStation) {
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    Rows({{"21", "07", "10", "0.9000", "0.5000", "0.123", "0.045", "1.80", "", "138", "8", "", "", ""},
          {"22", "08", "50", "0.8000", "0.5000", "0.099", "0.061", "1.60", "", "138", "8", "", "", ""},
          {"23", "1", "5", "0.7000", "0.4000", "0.088", "0.030", "1.75", "", "250", "8", "", "", ""}});
    ASSERT_TRUE(SaveStation(program).complete);
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].procNumber, "005");
    EXPECT_EQ(stations[0].samples.size(), 2u);
    EXPECT_EQ(stations[0].samples[1].qc, "");
    EXPECT_EQ(stations[1].procNumber, "006");
    EXPECT_EQ(stations[1].cast, 2);
    ASSERT_EQ(stations[1].samples.size(), 1u);
    EXPECT_EQ(stations[1].samples[0].bottle, "1");
    EXPECT_EQ(stations[1].samples[0].row, 3);
    EXPECT_EQ(stations[1].samples[0].filteredMl, 250);
}

// NULL means unknown: what the station never read or never had is not stored as if it had.
TEST_F(CruiseRecordTest, WhatTheStationNeverHadIsStoredNull) {
    struct Case {
        const char* name;
        std::function<void(Program&)> set;
        bool endBlank, lowCoproEnd, highCoproEnd, filtration, labRun;
    };
    const auto noMarks = [](Program& p) { p.station.filtrationAtLoad = FiltrationShown(p); };
    const std::vector<Case> cases = {
        {"all read, the filtration time from the station's marks",
         [](Program& p) {
             p.station.ctd.HasMark = true;
             p.station.filtrationAtLoad = FiltrationShown(p);
         },
         true, true, true, true, false},
        {"end blank and end copros never read",
         [](Program& p) {
             for (const int box : {1, 7, 9}) BlankBox(p, box).text = "0";
         },
         false, false, false, true, false},
        {"an end blank never read, the box empty: the station file keeps the begin blank there",
         [](Program& p) { BlankBox(p, 1).text = ""; }, false, true, true, true, false},
        {"no marker file: the boxes show the station before's filtration time", noMarks, true, true, true,
         false, false},
        {"no marker file, the analyst typed the time",
         [&](Program& p) {
             noMarks(p);
             StaInfo(p, 10).text = "14:40";
         },
         true, true, true, true, false},
        {"a lab run is not filtered",
         [](Program& p) {
             p.station.ctd.HasMark = true;
             StaInfo(p, 1).text = "LAB test";
         },
         true, true, true, false, true},
    };
    for (const Case& c : cases) {
        Fill();
        Station005();
        program.station.ctd.HasMark = false;
        program.station.filtrationAtLoad.clear();
        c.set(program);
        ASSERT_TRUE(SaveStation(program).complete) << c.name;
        const auto stations = Stations();
        ASSERT_EQ(stations.size(), 1u) << c.name;
        const CruiseStation& s = stations[0];
        EXPECT_EQ(s.endBlank.has_value(), c.endBlank) << c.name;
        EXPECT_EQ(s.lowCoproEnd.has_value(), c.lowCoproEnd) << c.name;
        EXPECT_EQ(s.highCoproEnd.has_value(), c.highCoproEnd) << c.name;
        EXPECT_EQ(!s.filtrationTime.empty(), c.filtration) << c.name << ": " << s.filtrationTime;
        EXPECT_EQ(s.labRun, c.labRun) << c.name;
        EXPECT_EQ(s.lowCoproBegin, 1.521) << c.name;
        std::filesystem::remove_all(home.path / "cruises");
    }
}

TEST_F(CruiseRecordTest, EachBottleKeepsItsOwnTripTimeAndTextsAreStoredAsUtf8) {
    Station005();
    StaInfo(program, 1).text = "93.3 Estaci\xF3n\t7";  // Windows-1252, with a stray tab
    program.station.ctd.BottleTrips = {{7, "2007-07-10T12:58:00Z"}, {9, "2007-07-10T12:50:10Z"}};
    ASSERT_TRUE(SaveStation(program).complete);
    const auto stations = Stations();
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations[0].station, "Estaci\xC3\xB3n 7");
    ASSERT_EQ(stations[0].samples.size(), 3u);
    EXPECT_EQ(stations[0].samples[0].tripTime, "2007-07-10T12:58:00Z");  // bottle "07"
    EXPECT_EQ(stations[0].samples[1].tripTime, "");                      // no mark for bottle 8
    EXPECT_EQ(stations[0].samples[2].tripTime, "2007-07-10T12:50:10Z");
}

// SQLite's file calls counted; from call failAt on they fail once, or for good (killed there).
struct CountedDatabaseCalls {
    long failAt = 0;
    bool forGood = false;
    long count = 0;
    bool operator()() {
        ++count;
        return !(failAt > 0 && (forGood ? count >= failAt : count == failAt));
    }
};

TEST_F(CruiseRecordTest, KilledAtAnyFileCallOfTheDatabaseTheStationIsTheOldOrTheNewOne) {
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    const auto old = Stations();
    // The analyst corrects a depth and saves again; the clean run counts the calls.
    program.station.table.SetCell(1, kColDepth, "15");
    auto counted = std::make_shared<CountedDatabaseCalls>();
    SetCruiseFileCallCheck([counted] { return (*counted)(); });
    const std::string kept = home.Read("cruises/0707SL.sqlite");
    ASSERT_TRUE(SaveStation(program).complete);
    const auto fresh = Stations();
    ASSERT_NE(fresh, old);
    const long calls = counted->count;
    ASSERT_GT(calls, 5);
    for (bool killed : {true, false}) {
        for (long k = 1; k <= calls; ++k) {
            std::filesystem::remove_all(home.path / "cruises");
            home.Write("cruises/0707SL.sqlite", kept);
            host.messages.clear();
            host.answers.clear();
            if (!killed) host.answers = {Answer::OK};
            *counted = CountedDatabaseCalls{k, killed, 0};
            program.station.saving = false;
            const std::string story =
                (killed ? "killed at call " : "failed once at call ") + std::to_string(k);
            WriteCruiseDatabase(program, {fresh[0]});
            *counted = CountedDatabaseCalls{};  // the machine back, as after a restart
            const auto now = Stations();
            if (killed)
                EXPECT_TRUE(now == old || now == fresh) << story;
            else
                EXPECT_EQ(now, fresh) << story << ": OK wrote it";
        }
    }
}

// The copy in the backup folder gets each save's stations written into it while it holds what the
// database held; a copy that strayed from it (edited, or of another database) is made anew.
TEST_F(CruiseRecordTest, TheBackupCopyIsBroughtUpToDateInPlaceOrMadeAnewWhenItStrayed) {
    const std::filesystem::path copy = home.path / "drives/x/backup/0707SL.sqlite";
    const auto inode = [&] { return Inode(copy); };
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    const auto first = inode();
    program.station.table.SetCell(1, kColDepth, "15");
    ASSERT_TRUE(SaveStation(program).complete);
    EXPECT_EQ(inode(), first) << "written in place";
    EXPECT_EQ(ReadCruiseStations(copy), Stations());
    {
        sql::Database edited(copy, sql::Database::Mode::ReadWriteCreate);
        edited.Execute("UPDATE sample_rows SET depth_m = 1");
    }
    program.station.table.SetCell(1, kColDepth, "20");
    ASSERT_TRUE(SaveStation(program).complete);
    EXPECT_NE(inode(), first) << "made anew";
    EXPECT_EQ(ReadCruiseStations(copy), Stations());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(CruiseRecordTest, KilledAtAnyFileCallTheBackupCopyHoldsTheOldStationOrTheNewOne) {
    const std::filesystem::path copy = home.path / "drives/x/backup/0707SL.sqlite";
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    const auto old = Stations();
    program.station.table.SetCell(1, kColDepth, "15");
    const std::string keptDatabase = home.Read("cruises/0707SL.sqlite");
    const std::string keptCopy = home.Read("drives/x/backup/0707SL.sqlite");
    auto counted = std::make_shared<CountedDatabaseCalls>();
    SetCruiseFileCallCheck([counted] { return (*counted)(); });
    ASSERT_TRUE(SaveStation(program).complete);
    const auto fresh = Stations();
    const long calls = counted->count;
    for (long k = 1; k <= calls; ++k) {
        std::filesystem::remove_all(home.path / "cruises");
        std::filesystem::remove_all(home.path / "drives/x/backup");
        home.Write("cruises/0707SL.sqlite", keptDatabase);
        home.Write("drives/x/backup/0707SL.sqlite", keptCopy);
        *counted = CountedDatabaseCalls{k, true, 0};
        WriteCruiseDatabase(program, {fresh[0]});
        *counted = CountedDatabaseCalls{};
        {  // the next writer (or the sqlite3 shell) rolls a cut transaction back
            sql::Database reopened(copy, sql::Database::Mode::ReadWriteCreate);
            reopened.Execute("SELECT count(*) FROM stations");
        }
        const auto now = ReadCruiseStations(copy);
        EXPECT_TRUE(now == old || now == fresh) << "killed at call " << k;
    }
}

TEST_F(CruiseRecordTest, AFailedWriteAsksAndCancelSaysTheDatabaseMissesTheStation) {
    Station005();
    auto counted = std::make_shared<CountedDatabaseCalls>();
    counted->failAt = 1;
    counted->forGood = true;
    SetCruiseFileCallCheck([counted] { return (*counted)(); });
    host.answers = {Answer::OK, Answer::Cancel};
    const SaveResult result = SaveStation(program);
    EXPECT_TRUE(result.complete) << "the other files of the save are written";
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].title, kSaveFailureTitle);
    EXPECT_EQ(host.messages[1].title, kSaveFailureTitle);
    EXPECT_EQ(host.messages[2].title, kCruiseDatabaseTitle);
    EXPECT_TRUE(Contains(host.messages[2].text, "misses station 005")) << host.messages[2].text;
    EXPECT_TRUE(home.Exists("drives/x/chl/0707SLChldb.csv"));
    EXPECT_TRUE(home.Exists("drives/x/chl/chl005.htm"));
}

TEST_F(CruiseRecordTest, ALockedOrDamagedDatabaseIsSaidOnceAndTheFilesAreSavedAsAlways) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        const char* reason;
    };
    sqlite3* holder = nullptr;
    const Case cases[] = {
        {"locked",
         [&](const std::filesystem::path& file) {
             OpenCruiseDatabase(file);
             sqlite3_open(file.c_str(), &holder);
             sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
         },
         "locked"},
        {"not a database",
         [&](const std::filesystem::path&) {
             home.Write("cruises/0707SL.sqlite", "93.3 70.0\r\nKALDER\r\n");
         },
         "not a database"},
        {"damaged",
         [&](const std::filesystem::path& file) {
             {
                 auto db = OpenCruiseDatabase(file);
                 db->Execute("PRAGMA journal_mode = DELETE");
             }
             std::string bytes = home.Read("cruises/0707SL.sqlite");
             for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
             home.Write("cruises/0707SL.sqlite", bytes);
         },
         "malformed"},
    };
    Station005();
    for (const Case& c : cases) {
        std::filesystem::remove_all(home.path / "cruises");
        std::filesystem::remove(home.path / "drives/x/chl/chl005.htm");
        c.spoil(Database());
        host.messages.clear();
        program.station.saving = false;
        EXPECT_TRUE(SaveStation(program).complete) << c.name;
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].title, kCruiseDatabaseTitle) << c.name;
        EXPECT_EQ(host.messages[0].buttons, Buttons::OK) << c.name;
        EXPECT_TRUE(Contains(host.messages[0].text, c.reason)) << c.name << ": " << host.messages[0].text;
        EXPECT_TRUE(Contains(host.messages[0].text, "Station 005 is not in it")) << host.messages[0].text;
        EXPECT_TRUE(home.Exists("drives/x/chl/chl005.htm")) << c.name;
        if (holder) sqlite3_close(holder);
        holder = nullptr;
    }
}

// A home reached through a symbolic link gets its database and its copy like any other; only a link
// at the database's own name is refused.
TEST_F(CruiseRecordTest, AHomeReachedThroughALinkGetsItsDatabase) {
    const std::filesystem::path via = home.path.string() + "-via";
    std::filesystem::create_directory_symlink(home.path, via);
    program.files = TextFiles(PathMapper(via, via / "drives"));
    Station005();
    EXPECT_TRUE(SaveStation(program).complete);
    std::filesystem::remove(via);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(Stations().size(), 1u);
    EXPECT_EQ(Stations()[0].samples.size(), 3u);
    EXPECT_EQ(ReadCruiseStations(home.path / "drives/x/backup/0707SL.sqlite"), Stations());
}

// A database that no retry can ever write is said once with what it is, without the question to
// try again, and nothing of a file that is not this program's own changes.
TEST_F(CruiseRecordTest, ADatabaseThatCanNeverBeWrittenIsSaidAndLeftAsItWas) {
    const auto sqlite = [](const std::filesystem::path& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    const std::filesystem::path cruises = home.path / "cruises";
    const struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
        bool ownerOnly;  // a permission that binds every user but root
    } cases[] = {
        {"another program's file",
         [&] { sqlite(Database(), "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT); INSERT INTO notes "
                                  "(text) VALUES ('keep me')"); },
         "is another program's SQLite file", false},
        {"another program's file with a stations table",
         [&] { sqlite(Database(), "CREATE TABLE stations (name TEXT); INSERT INTO stations VALUES ('Oslo')"); },
         "is another program's SQLite file", false},
        {"a newer program's database",
         [&] {
             OpenCruiseDatabase(Database());
             sqlite(Database(), "PRAGMA journal_mode = DELETE; PRAGMA user_version = 9");
         },
         "was written by a newer TAvo (its schema 9", false},
        {"a link at its name",
         [&] {
             home.Write("elsewhere.sqlite", "precious");
             std::filesystem::create_symlink(home.path / "elsewhere.sqlite", Database());
         },
         "is a symbolic link", false},
        {"a read-only file",
         [&] {
             OpenCruiseDatabase(Database());
             sqlite(Database(), "PRAGMA journal_mode = DELETE");
             std::filesystem::permissions(Database(), std::filesystem::perms::owner_read);
         },
         "cannot be written (Permission denied)", true},
        {"a read-only folder",
         [&] { std::filesystem::permissions(cruises, std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec); },
         "which cannot be written (Permission denied)", true},
    };
    Station005();
    for (const Case& c : cases) {
        if (std::filesystem::exists(cruises))
            std::filesystem::permissions(cruises, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(cruises);
        std::filesystem::create_directories(cruises);
        c.make();
        if (c.ownerOnly && geteuid() == 0) continue;
        const std::string before = home.Read("cruises/0707SL.sqlite");
        host.messages.clear();
        program.station.saving = false;
        EXPECT_TRUE(SaveStation(program).complete) << c.name;
        std::string said;
        for (const auto& message : host.messages) said += "\n  " + message.text;
        ASSERT_EQ(host.messages.size(), 1u) << c.name << ":" << said;
        EXPECT_EQ(host.messages[0].title, kCruiseDatabaseTitle) << c.name;
        EXPECT_EQ(host.messages[0].buttons, Buttons::OK) << c.name;
        EXPECT_TRUE(Contains(host.messages[0].text, c.reason)) << c.name << ": " << host.messages[0].text;
        EXPECT_TRUE(Contains(host.messages[0].text, "Station 005 is not in it")) << host.messages[0].text;
        EXPECT_TRUE(Contains(host.messages[0].text, "Trying again will not help")) << host.messages[0].text;
        EXPECT_EQ(home.Read("cruises/0707SL.sqlite"), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(Database().string() + "-wal")) << c.name;
        if (Contains(c.name, "link")) EXPECT_EQ(home.Read("elsewhere.sqlite"), "precious");
        EXPECT_TRUE(home.Exists("drives/x/chl/chl005.htm")) << c.name;
    }
    std::filesystem::permissions(cruises, std::filesystem::perms::owner_all);
}

// A save cut short between the station file and its report leaves the report of the save before,
// or none: the rebuild takes nothing from it for the rows it does not match, and says which.
TEST_F(CruiseRecordTest, ARebuildSaysWhichStationsLackTheirReport) {
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    RebuildResult whole = RebuildCruiseDatabase(program);
    EXPECT_EQ(whole.error, "");
    EXPECT_TRUE(whole.incomplete.empty());
    ASSERT_EQ(Stations().size(), 1u);
    EXPECT_EQ(Stations()[0].samples[0].vial, "21");

    // The second save wrote the station file with a new Ra for bottle 07, then was killed.
    std::string file = home.Read("drives/x/chl/chl005");
    const std::size_t line = file.find("\r\n2  07");
    ASSERT_NE(line, std::string::npos) << file;
    const std::size_t ra = file.find("05000", line);
    ASSERT_NE(ra, std::string::npos);
    file.replace(ra, 5, "04000");
    home.Write("drives/x/chl/chl005", file);
    RebuildResult cut = RebuildCruiseDatabase(program);
    ASSERT_EQ(cut.incomplete.size(), 1u);
    EXPECT_EQ(cut.incomplete[0].file, "chl005");
    EXPECT_EQ(cut.incomplete[0].why,
              "its report chl005.htm is of another save: 1 sample without vial, Chla, Phaeo or QC");
    const std::vector<CruiseSampleRow> rows = Stations()[0].samples;
    EXPECT_EQ(rows[0].vial, "");
    EXPECT_EQ(rows[0].chlaUgL, std::nullopt);
    EXPECT_EQ(rows[0].ra, 0.4);
    EXPECT_EQ(rows[1].vial, "22");
    EXPECT_EQ(rows[1].qc, "***");

    std::filesystem::remove(home.path / "drives/x/chl/chl005.htm");  // killed at the first save
    RebuildResult none = RebuildCruiseDatabase(program);
    ASSERT_EQ(none.incomplete.size(), 1u);
    EXPECT_EQ(none.incomplete[0].why, "no report chl005.htm: 3 samples without vial, Chla, Phaeo or QC");
}

// A station extracted in 10 mL: the rebuild takes the volume from the station file, so it agrees
// with the save without the report too, and a report of a save with another volume is not taken.
TEST_F(CruiseRecordTest, ARebuildKeepsTheStationFilesExtractionVolume) {
    Rows({{"21", "07", "10", "0.9000", "0.5000", "0.098", "0.036", "1.80", "", "138", "10", "", "", ""},
          {"22", "08", "50", "0.8000", "0.5000", "0.079", "0.049", "1.60", "", "138", "10", "", "", ""}});
    ASSERT_TRUE(SaveStation(program).complete);
    const std::vector<CruiseSampleRow> saved = Stations()[0].samples;
    ASSERT_EQ(saved[0].extractMl, 10);
    ASSERT_TRUE(RebuildCruiseDatabase(program).incomplete.empty());
    const std::vector<CruiseSampleRow> rebuilt = Stations()[0].samples;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        const CruiseSampleRow& r = rebuilt[i];
        EXPECT_EQ(r.extractMl, 10);
        EXPECT_EQ(r.chlaUgL, saved[i].chlaUgL);
        EXPECT_EQ(r.vial, saved[i].vial);
    }

    // Killed after the station file of a save that made the volume 12: the report is the 10 mL one.
    std::string file = home.Read("drives/x/chl/chl005");
    for (std::size_t at = 0; (at = file.find(" 10   1 '1'", at)) != std::string::npos;) file.replace(at, 3, " 12");
    home.Write("drives/x/chl/chl005", file);
    RebuildResult cut = RebuildCruiseDatabase(program);
    ASSERT_EQ(cut.incomplete.size(), 1u);
    EXPECT_EQ(Stations()[0].samples[0].extractMl, 12);
    EXPECT_EQ(Stations()[0].samples[0].chlaUgL, std::nullopt) << "a value of the 10 mL save";

    std::filesystem::remove(home.path / "drives/x/chl/chl005.htm");
    RebuildResult none = RebuildCruiseDatabase(program);
    ASSERT_EQ(none.incomplete.size(), 1u);
    EXPECT_EQ(Stations()[0].samples[1].extractMl, 12) << "the station file still says it";
}

// A station file of an earlier version keeps "8" as every extraction volume: its report says which
// volume the values were computed with.
TEST_F(CruiseRecordTest, ARebuildOfAnEarlierStationFileTakesTheVolumeOfItsReport) {
    Rows({{"21", "09", "100.5", "1.0150", "0.5050", "0.110", "0.037", "2.01", "", "138", "10", "", "", ""}});
    ASSERT_TRUE(SaveStation(program).complete);
    std::string file = home.Read("drives/x/chl/chl005");
    const std::size_t line = file.find("\r\n2 ");
    ASSERT_NE(line, std::string::npos);
    const std::size_t end = file.find("\r\n", line + 2);
    file.replace(line + 2, end - line - 2, "2  09100.5  138  8   1 '1'   10150   05050");  // no blank before 100.5
    home.Write("drives/x/chl/chl005", file);
    ASSERT_TRUE(RebuildCruiseDatabase(program).incomplete.empty());
    const CruiseSampleRow r = Stations()[0].samples[0];
    EXPECT_EQ(r.bottle, "09");
    EXPECT_EQ(r.depthM, 100.5);
    EXPECT_EQ(r.filteredMl, 138);
    EXPECT_EQ(r.extractMl, 10);
    EXPECT_EQ(r.rb, 1.015);
    EXPECT_EQ(r.ra, 0.505);
    EXPECT_EQ(r.chlaUgL, 0.11);
}

// A rebuild never replaces another program's SQLite file at the database's place.
TEST_F(CruiseRecordTest, ARebuildLeavesAForeignFileAsItWas) {
    Station005();
    ASSERT_TRUE(SaveStation(program).complete);
    std::filesystem::remove_all(home.path / "cruises");
    std::filesystem::create_directories(home.path / "cruises");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('keep me')", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    const std::string before = home.Read("cruises/0707SL.sqlite");
    const RebuildResult result = RebuildCruiseDatabase(program);
    EXPECT_TRUE(Contains(result.error, "it is another program's SQLite file")) << result.error;
    EXPECT_TRUE(Contains(result.error, "trying again will not help")) << result.error;
    EXPECT_EQ(home.Read("cruises/0707SL.sqlite"), before);
}

TEST(CruiseRecordValues, NumbersAndTimesAsTheDatabaseKeepsThem) {
    EXPECT_EQ(StoredNumber("0.9000"), 0.9);
    EXPECT_EQ(StoredNumber(" 10 "), 10);
    EXPECT_EQ(StoredNumber("-0.5"), -0.5);
    EXPECT_FALSE(StoredNumber(""));
    EXPECT_FALSE(StoredNumber("-99.000"));
    EXPECT_FALSE(StoredNumber("-99.00"));
    EXPECT_FALSE(StoredNumber("10m"));
    EXPECT_FALSE(StoredNumber("abc"));
    EXPECT_EQ(IsoLocal("7/10/2007 7:15:30 PM"), "2007-07-10T19:15:30");
    EXPECT_EQ(IsoLocal("7/10/2007,7:15:30 PM"), "2007-07-10T19:15:30");
    EXPECT_EQ(IsoLocal("7/10/2007 15:05"), "2007-07-10T15:05:00");
    EXPECT_EQ(IsoLocal("12:00:00 AM"), "");
    EXPECT_EQ(IsoLocal(""), "");
}

}  // namespace
}  // namespace tavo
