#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RecordingVfs.h"
#include "cruisedb/CruiseDatabase.h"
#include "model/CtdFacts.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

CruiseStation Station(const std::string& proc, int cast, std::vector<double> depths) {
    CruiseStation s;
    s.cruise = "0707SL";
    s.procNumber = proc;
    s.cast = cast;
    s.lineStation = "93.3 70.0";
    s.line = "93.3";
    s.station = "70.0";
    s.castType = "ROS";
    s.latitude = 32.9003;
    s.longitude = -117.3927;
    s.utcTrip = "2007-07-10T13:05:33Z";
    s.utcTripSource = kUtcFromNmea;
    s.filtrationTime = "2007-07-10T15:05:33";
    int row = 0;
    for (double depth : depths) {
        CruiseSampleRow r;
        r.row = ++row;
        r.vial = std::to_string(20 + row);
        r.bottle = "0" + std::to_string(row);
        r.depthM = depth;
        r.filteredMl = 138;
        r.extractMl = 8;
        r.rb = 0.9;
        r.ra = 0.5;
        r.chlaUgL = 0.123;
        r.phaeoUgL = 0.045;
        r.acidRatio = 1.8;
        if (row == 2) r.qc = "***";
        s.samples.push_back(r);
    }
    return s;
}

void Write(const std::filesystem::path& file, const std::vector<CruiseStation>& stations) {
    auto db = OpenCruiseDatabase(file);
    WriteCruiseStations(*db, stations);
}

TEST(CruiseDatabase, SamplesComeBackThroughTheViewByProcNumberCastAndDepth) {
    test::TempHome home;
    const auto file = home.path / "cruises" / "0707SL.sqlite";
    Write(file, {Station("008", 2, {10}), Station("007", 1, {50, 5, 20})});
    std::string why;
    const auto samples = ReadCruiseSamples(file, "0707SL", &why);
    ASSERT_EQ(samples.size(), 4u) << why;
    std::vector<std::pair<std::string, double>> order;
    for (const CruiseSample& s : samples) order.emplace_back(s.procNumber, *s.depthM);
    EXPECT_EQ(order, (std::vector<std::pair<std::string, double>>{
                         {"007", 5}, {"007", 20}, {"007", 50}, {"008", 10}}));
    const CruiseSample& first = samples[0];
    EXPECT_EQ(first.cruise, "0707SL");
    EXPECT_EQ(first.cast, 1);
    EXPECT_EQ(first.line, "93.3");
    EXPECT_EQ(first.station, "70.0");
    EXPECT_EQ(first.castType, "ROS");
    EXPECT_DOUBLE_EQ(*first.latitude, 32.9003);
    EXPECT_DOUBLE_EQ(*first.longitude, -117.3927);
    EXPECT_EQ(first.utcTrip, "2007-07-10T13:05:33Z");
    EXPECT_EQ(first.filtrationTime, "2007-07-10T15:05:33");
    EXPECT_EQ(first.bottle, "02");
    EXPECT_EQ(first.vial, "22");
    EXPECT_EQ(first.qc, "***");
    EXPECT_EQ(samples[1].qc, "");
    EXPECT_EQ(samples[3].cast, 2);
}

TEST(CruiseDatabase, ASecondSaveReplacesTheStationsRowsAndUnknownsStayNull) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    Write(file, {Station("007", 1, {5, 20, 50})});
    CruiseStation again = Station("007", 1, {5, 20});
    again.latitude.reset();
    again.utcTrip.clear();
    again.samples[0].chlaUgL.reset();
    Write(file, {again, Station("009", 1, {100})});
    const auto samples = ReadCruiseSamples(file, "0707SL");
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_FALSE(samples[0].latitude.has_value());
    EXPECT_EQ(samples[0].utcTrip, "");
    EXPECT_FALSE(samples[0].chlaUgL.has_value());
    const auto stations = ReadCruiseStations(file);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0], again);
}

TEST(CruiseDatabase, ADatabaseWithoutReadTimesGetsThemUnknownAndTakesNewOnes) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    {
        sql::Database old(file, sql::Database::Mode::ReadWriteCreate);
        old.Execute(
            "CREATE TABLE stations (id INTEGER PRIMARY KEY, cruise TEXT NOT NULL, proc_number TEXT NOT NULL, "
            "\"cast\" INTEGER NOT NULL DEFAULT 1, line_station TEXT, line TEXT, station TEXT, cast_type "
            "TEXT, "
            "operator TEXT, fluorometer TEXT, run_date TEXT, read_time TEXT, filtration_time TEXT, "
            "begin_blank REAL, end_blank REAL, average_blank REAL, low_copro_id TEXT, low_copro_begin REAL, "
            "low_copro_end REAL, high_copro_id TEXT, high_copro_begin REAL, high_copro_end REAL, "
            "calibration_f REAL, calibration_tau REAL, latitude REAL, longitude REAL, utc_trip TEXT, "
            "utc_trip_source TEXT, program_version TEXT, UNIQUE (cruise, proc_number));"
            "CREATE TABLE sample_rows (station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE "
            "CASCADE, "
            "\"row\" INTEGER NOT NULL, vial TEXT, bottle TEXT, depth_m REAL, filtered_ml REAL, extract_ml "
            "REAL, "
            "rb REAL, ra REAL, chla_ug_l REAL, phaeo_ug_l REAL, acid_ratio REAL, qc TEXT, filt_com TEXT, "
            "read_com TEXT, PRIMARY KEY (station_id, \"row\"));"
            "INSERT INTO stations (id, cruise, proc_number) VALUES (1, '0707SL', '006');"
            "INSERT INTO sample_rows (station_id, \"row\", rb, ra) VALUES (1, 1, 0.9, 0.5);"
            "PRAGMA user_version = 1");
    }
    CruiseStation saved = Station("007", 1, {5});
    saved.samples[0].rbTime = "2007-07-10T14:05:33";
    saved.samples[0].raTime = "2007-07-10T14:07:02";
    Write(file, {saved});
    const auto stations = ReadCruiseStations(file);
    ASSERT_EQ(stations.size(), 2u);
    ASSERT_EQ(stations[0].samples.size(), 1u);
    EXPECT_EQ(stations[0].samples[0].rb, 0.9);
    EXPECT_EQ(stations[0].samples[0].rbTime, "");
    EXPECT_EQ(stations[0].samples[0].raTime, "");
    EXPECT_EQ(stations[1], saved);
    EXPECT_EQ(ReadCruiseSamples(file, "0707SL").size(), 2u);
}

TEST(CruiseDatabase, ASaveWithoutReadTimesKeepsTheSavedTimesOfTheSameReadingsOnly) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    CruiseStation first = Station("007", 1, {5, 20, 40});
    for (CruiseSampleRow& r : first.samples) {
        r.rbTime = "2007-07-10T14:0" + std::to_string(r.row) + ":00";
        r.raTime = "2007-07-10T14:0" + std::to_string(r.row) + ":30";
    }
    Write(file, {first});
    CruiseStation again = Station("007", 1, {5, 20, 40});  // loaded from its file: no times
    again.samples[1].ra = 0.51;                            // a new Ra, not its old time
    again.samples[2].vial = "99";                          // another vial in the row
    Write(file, {again});
    const auto stations = ReadCruiseStations(file);
    ASSERT_EQ(stations.size(), 1u);
    const auto& s = stations[0].samples;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].rbTime, "2007-07-10T14:01:00");
    EXPECT_EQ(s[0].raTime, "2007-07-10T14:01:30");
    EXPECT_EQ(s[1].rbTime, "2007-07-10T14:02:00");
    EXPECT_EQ(s[1].raTime, "");
    EXPECT_EQ(s[2].rbTime, "");
    EXPECT_EQ(s[2].raTime, "");
}

TEST(CruiseDatabase, TextsWithQuotesAndSemicolonsAreKeptAsValues) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    CruiseStation s = Station("007", 1, {5});
    s.samples[0].filtCom = "it's; DROP TABLE stations; --";
    s.lineStation = "\"93.3\" 70.0";
    Write(file, {s});
    const auto stations = ReadCruiseStations(file);
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations[0], s);
}

TEST(CruiseDatabase, TheCopyIsAWholeDatabaseOfTheSameRows) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    const auto copy = home.path / "backup" / "0707SL.sqlite";
    std::filesystem::create_directories(copy.parent_path());
    auto db = OpenCruiseDatabase(file);
    WriteCruiseStations(*db, {Station("007", 1, {5, 20})});
    CopyCruiseDatabase(*db, copy);
    EXPECT_EQ(ReadCruiseStations(copy), ReadCruiseStations(file));
    EXPECT_FALSE(std::filesystem::exists(copy.parent_path() / ".0707SL.sqlite.tmp"));
    EXPECT_FALSE(std::filesystem::exists(copy.string() + "-wal"));
}

// The copy replaces the old one only whole and on the disk: its pages go to another file beside
// it, synced after its last write, and that file takes the copy's name. The old copy takes no write.
TEST(CruiseDatabase, TheCopyIsWrittenAsideAndSyncedBeforeItTakesTheName) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    const auto copy = home.path / "backup" / "0707SL.sqlite";
    std::filesystem::create_directories(copy.parent_path());
    auto db = OpenCruiseDatabase(file);
    WriteCruiseStations(*db, {Station("007", 1, {5, 20})});
    CopyCruiseDatabase(*db, copy);
    const auto oldCopy = ReadCruiseStations(copy);
    ASSERT_FALSE(oldCopy.empty());
    const auto kept = home.path / "old-copy";
    std::filesystem::create_hard_link(copy, kept);  // the old copy's own bytes, whatever its name does

    WriteCruiseStations(*db, {Station("008", 1, {10})});
    test::RecordingVfs vfs;
    CopyCruiseDatabase(*db, copy, test::RecordingVfs::kName);
    EXPECT_EQ(ReadCruiseStations(copy), ReadCruiseStations(file));
    EXPECT_EQ(ReadCruiseStations(kept), oldCopy) << "the old copy was written over";

    std::string aside;
    std::size_t lastWrite = 0;
    for (std::size_t i = 0; i < vfs.Seen().size(); ++i) {
        const auto& call = vfs.Seen()[i];
        const std::filesystem::path written(call.file);
        ASSERT_NE(written.filename(), copy.filename()) << call.op << " on the copy itself";
        if (call.op != "write") continue;
        ASSERT_EQ(written.parent_path().filename(), "backup") << call.file;
        aside = call.file;
        lastWrite = i;
    }
    ASSERT_FALSE(aside.empty()) << "nothing written";
    EXPECT_FALSE(std::filesystem::exists(aside)) << "the file written aside took the copy's name";
    bool synced = false;
    for (std::size_t i = lastWrite + 1; i < vfs.Seen().size(); ++i)
        synced = synced || (vfs.Seen()[i].op == "sync" && vfs.Seen()[i].file == aside);
    EXPECT_TRUE(synced) << "not synced after its last write";
}

TEST(CruiseDatabase, AFileThatIsNoDatabaseIsUnusableNotAFailedWrite) {
    test::TempHome home;
    home.Write("cruises/0707SL.sqlite", "93.3 70.0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n");
    try {
        OpenCruiseDatabase(home.path / "cruises/0707SL.sqlite");
        FAIL() << "opened a text file";
    } catch (const sql::Error& error) {
        EXPECT_TRUE(error.Unusable()) << error.what();
    }
    std::string why;
    EXPECT_TRUE(ReadCruiseSamples(home.path / "cruises/0707SL.sqlite", "0707SL", &why).empty());
    EXPECT_NE(why, "");
    EXPECT_TRUE(ReadCruiseSamples(home.path / "cruises/none.sqlite", "0707SL", &why).empty());
    EXPECT_FALSE(std::filesystem::exists(home.path / "cruises/none.sqlite"));
}

TEST(CruiseDatabasePath, TheHomesCruisesFolderUnlessTheVariableNamesAnother) {
    unsetenv(kCruiseDatabaseVariable);
    EXPECT_EQ(CruiseDatabasePath("/h", "0707SL"), std::filesystem::path("/h/cruises/0707SL.sqlite"));
    EXPECT_EQ(CruiseDatabasePath("/h", " 0707SL "), std::filesystem::path("/h/cruises/0707SL.sqlite"));
    // A cruise code is typed in the configuration: it never leads out of the folder.
    EXPECT_EQ(CruiseDatabaseFileName("../../etc/x"), "_.._.._etc_x.sqlite");
    EXPECT_EQ(CruiseDatabaseFileName("C:\\x"), "C__x.sqlite");
    EXPECT_EQ(CruiseDatabaseFileName(""), "_.sqlite");
    setenv(kCruiseDatabaseVariable, "/elsewhere/cruise.sqlite", 1);
    EXPECT_EQ(CruiseDatabasePath("/h", "0707SL"), std::filesystem::path("/elsewhere/cruise.sqlite"));
    unsetenv(kCruiseDatabaseVariable);
}

TEST(CruiseDatabasePath, TheConfiguredCruiseOfTheProgram) {
    unsetenv(kCruiseDatabaseVariable);
    test::TempHome home;
    test::FakeHost host;
    Program program(host, home.Files());
    program.configuration.lines[0] = "0707SL                              Cruise";
    EXPECT_EQ(CruiseDatabasePath(program), home.path / "cruises" / "0707SL.sqlite");
    program.shared.CruiseCode = "0808NH";
    EXPECT_EQ(CruiseDatabasePath(program), home.path / "cruises" / "0808NH.sqlite");
}

}  // namespace
}  // namespace tavo
