// What the cruise database holds for its readers: UTF-8 texts without control characters, lab
// runs marked, one cruise read apart from another in the same file, and a database of an older
// program brought up to date in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/CruiseSchema.h"
#include "cruisedb/StoredText.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

CruiseStation Station(const std::string& cruise, const std::string& proc, const std::string& lineStation) {
    CruiseStation s;
    s.cruise = cruise;
    s.procNumber = proc;
    s.lineStation = lineStation;
    s.station = lineStation;
    s.latitude = 32.9;
    s.longitude = -117.4;
    s.utcTrip = "2007-07-10T13:05:33Z";
    for (int row = 1; row <= 2; ++row) {
        CruiseSampleRow r;
        r.row = row;
        r.vial = std::to_string(20 + row);
        r.bottle = std::to_string(row);
        r.depthM = 10.0 * row;
        r.chlaUgL = 0.1 * row;
        s.samples.push_back(r);
    }
    return s;
}

// Joins the first column of all result rows with "|", so one string comparison checks both the
// values and their order.
std::string Query(sql::Database& db, const std::string& sql) {
    sql::Statement statement(db, sql);
    std::string out;
    while (statement.Step()) out += (out.empty() ? "" : "|") + statement.Text(0);
    return out;
}

// The texts of the station table are Windows-1252 bytes; the database is read as UTF-8.
TEST(CruiseDatabaseContent, TextsAreStoredAsUtf8WithoutControlCharacters) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    CruiseStation s = Station("0707SL", "007", "93.3 Estaci\xF3n");
    s.operatorInitials = "J\xD6K";
    // The tab and the 0x01 each turn into one blank, which is why the expected text ends with a
    // blank.
    s.samples[0].filtCom = "torn\tfilter\x01";
    // In Windows-1252 these bytes are curly quotes and the euro sign; in Latin-1 they are control
    // characters. The expected text therefore fails if the wrong code page is used.
    s.samples[1].readCom = "\x93quoted\x94 \x80";
    // The database returned by the call lives only to the end of this statement, so the connection
    // is closed before the file is opened read-only.
    WriteCruiseStations(*OpenCruiseDatabase(file), {s});
    sql::Database db(file, sql::Database::Mode::ReadOnly);
    EXPECT_EQ(Query(db, "SELECT line_station || '/' || operator FROM stations"),
              "93.3 Estaci\xC3\xB3n/J\xC3\x96K");
    EXPECT_EQ(Query(db, "SELECT filt_com FROM sample_rows WHERE \"row\" = 1"), "torn filter ");
    EXPECT_EQ(Query(db, "SELECT read_com FROM sample_rows WHERE \"row\" = 2"),
              "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC");
    const auto samples = ReadCruiseSamples(file, "0707SL");
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].station, "93.3 Estaci\xC3\xB3n");
}

TEST(CruiseDatabaseContent, LabAndCalibrationRunsAreMarkedOnTheStationRow) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    struct Case {
        const char* proc;
        const char* lineStation;
        bool lab;
    };
    // A line beginning with LAB or cal marks a run in either case of letters. 990 is marked by its
    // number alone, on an ordinary line, while 989 just below it is not.
    const std::vector<Case> cases = {{"007", "93.3 70.0", false},
                                     {"008", "LAB test", true},
                                     {"009", "cal standards", true},
                                     {"990", "93.3 70.0", true},
                                     {"989", "93.3 75.0", false}};
    std::vector<CruiseStation> stations;
    for (const Case& c : cases) stations.push_back(Station("0707SL", c.proc, c.lineStation));
    WriteCruiseStations(*OpenCruiseDatabase(file), stations);
    const auto read = ReadCruiseStations(file);
    ASSERT_EQ(read.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Looked up by number, so the check does not depend on the order in which stations are
        // read.
        const auto& s = *std::find_if(read.begin(), read.end(),
                                      [&](const CruiseStation& r) { return r.procNumber == cases[i].proc; });
        EXPECT_EQ(s.labRun, cases[i].lab) << cases[i].proc << " " << cases[i].lineStation;
    }
    std::size_t labSamples = 0;
    for (const CruiseSample& sample : ReadCruiseSamples(file, "0707SL")) labSamples += sample.labRun;
    // Three marked stations with two rows each.
    EXPECT_EQ(labSamples, 6u);
}

// --cruise-db may point two cruises at one file: each reads its own rows only.
TEST(CruiseDatabaseContent, OneCruiseIsReadApartFromAnotherInTheSameFile) {
    test::TempHome home;
    const auto file = home.path / "shared.sqlite";
    // Number 007 occurs in two cruises, so a lookup by number alone would mix their rows. For
    // 0708NH, two stations with two rows each give 4.
    WriteCruiseStations(*OpenCruiseDatabase(file),
                        {Station("0707SL", "007", "93.3 70.0"), Station("0708NH", "007", "80.0 60.0"),
                         Station("0708NH", "008", "80.0 70.0"), Station("Cruz\xE9", "001", "1 1")});
    const auto own = ReadCruiseSamples(file, "0707SL");
    ASSERT_EQ(own.size(), 2u);
    for (const CruiseSample& s : own) EXPECT_EQ(s.station, "93.3 70.0");
    EXPECT_EQ(ReadCruiseSamples(file, "0708NH").size(), 4u);
    // Blanks around the cruise code make no difference.
    EXPECT_EQ(ReadCruiseSamples(file, " 0708NH ").size(), 4u);
    EXPECT_EQ(ReadCruiseSamples(file, "Cruz\xE9").size(), 2u);  // the program's code, stored as UTF-8
    // An unknown cruise gives an empty list and not an error.
    EXPECT_EQ(ReadCruiseSamples(file, "0709XX").size(), 0u);
}

// A database of the program before: schema 2, Windows-1252 texts, no lab marks, no trip times.
void WriteOldDatabase(const std::filesystem::path& file) {
    // Built with plain SQL, because OpenCruiseDatabase would create the file with the current
    // schema.
    sql::Database old(file, sql::Database::Mode::ReadWriteCreate);
    old.Execute(
        "CREATE TABLE stations (id INTEGER PRIMARY KEY, cruise TEXT NOT NULL, proc_number TEXT NOT NULL, "
        "\"cast\" INTEGER NOT NULL DEFAULT 1, line_station TEXT, line TEXT, station TEXT, cast_type TEXT, "
        "operator TEXT, fluorometer TEXT, run_date TEXT, read_time TEXT, filtration_time TEXT, "
        "begin_blank REAL, end_blank REAL, average_blank REAL, low_copro_id TEXT, low_copro_begin REAL, "
        "low_copro_end REAL, high_copro_id TEXT, high_copro_begin REAL, high_copro_end REAL, "
        "calibration_f REAL, calibration_tau REAL, latitude REAL, longitude REAL, utc_trip TEXT, "
        "utc_trip_source TEXT, program_version TEXT, UNIQUE (cruise, proc_number));"
        "CREATE TABLE sample_rows (station_id INTEGER NOT NULL REFERENCES stations(id) ON DELETE CASCADE, "
        "\"row\" INTEGER NOT NULL, vial TEXT, bottle TEXT, depth_m REAL, filtered_ml REAL, extract_ml REAL, "
        "rb REAL, ra REAL, chla_ug_l REAL, phaeo_ug_l REAL, acid_ratio REAL, qc TEXT, filt_com TEXT, "
        "read_com TEXT, rb_time TEXT, ra_time TEXT, PRIMARY KEY (station_id, \"row\"));"
        "CREATE VIEW samples AS SELECT s.cruise, s.proc_number, s.\"cast\", s.line, s.station, s.cast_type, "
        "s.latitude, s.longitude, s.utc_trip, s.filtration_time, r.depth_m, r.bottle, r.vial, r.filtered_ml, "
        "r.extract_ml, r.rb, r.ra, r.chla_ug_l, r.phaeo_ug_l, r.acid_ratio, r.qc, r.filt_com, r.read_com "
        "FROM sample_rows r JOIN stations s ON s.id = r.station_id;"
        "PRAGMA user_version = 2");
    sql::Statement station(old,
                           "INSERT INTO stations (id, cruise, proc_number, line_station, station) "
                           "VALUES (?1, '0707SL', ?2, ?3, ?4)");
    // The names are bound as raw Windows-1252 bytes, the state the upgrade has to mend. The second
    // station begins with CAL, so it should come out marked as a lab run.
    station.Bind(1, 1LL).Bind(2, "005").Bind(3, "93.3 Estaci\xF3n").Bind(4, "Estaci\xF3n").Run();
    station.Bind(1, 2LL).Bind(2, "006").Bind(3, "CAL run").Bind(4, "run").Run();
    old.Execute(
        "INSERT INTO sample_rows (station_id, \"row\", vial, bottle, chla_ug_l, filt_com) VALUES "
        "(1, 1, '21', '1', 0.5, 'ok'), (2, 1, '22', '1', 0.6, NULL)");
    sql::Statement remark(old, "UPDATE sample_rows SET read_com = ?1 WHERE station_id = 1");
    // The CR and the LF are two control characters, so two blanks are expected in their place
    // after the upgrade.
    remark.Bind(1, "se\xF1or\r\nread twice").Run();
}

TEST(CruiseDatabaseContent, AnOlderDatabaseIsBroughtUpToDateWhenOpened) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    WriteOldDatabase(file);
    {
        const auto db = OpenCruiseDatabase(file);
        EXPECT_EQ(Query(*db, "PRAGMA user_version"), std::to_string(kCruiseSchemaVersion));
        EXPECT_EQ(Query(*db, "SELECT station FROM stations ORDER BY id"), "Estaci\xC3\xB3n|run");
        EXPECT_EQ(Query(*db, "SELECT read_com FROM sample_rows WHERE station_id = 1"),
                  "se\xC3\xB1or  read twice");
        // The marks are worked out from the old rows themselves: the ordinary station gets 0 and
        // the CAL run 1.
        EXPECT_EQ(Query(*db, "SELECT lab_run FROM stations ORDER BY id"), "0|1");
        // The old file had no trip times, so both of its rows stay NULL and get no made-up value.
        EXPECT_EQ(Query(*db, "SELECT count(*) FROM sample_rows WHERE trip_time IS NULL"), "2");
        // The old view lists its columns one by one, so new table columns do not show up in it
        // until the view itself is made again.
        EXPECT_EQ(Query(*db,
                        "SELECT group_concat(name, ' ') FROM pragma_table_info('samples') "
                        "WHERE name IN ('trip_time', 'lab_run')"),
                  "trip_time lab_run");
        // A new save beside the old rows.
        WriteCruiseStations(*db, {Station("0707SL", "007", "93.3 Se\xF1or")});
    }
    // Opened again, nothing changes: the upgrade ran once.
    const auto before = ReadCruiseStations(file);
    // Opening is enough to run an upgrade, so the result can be dropped at once and the stations
    // compared with those read before.
    OpenCruiseDatabase(file);
    EXPECT_EQ(ReadCruiseStations(file), before);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[2].lineStation, "93.3 Se\xC3\xB1or");
}

// The data manager's first line: pandas reads every row of the samples view, whatever the station
// files' names held.
TEST(CruiseDatabaseContent, PandasReadsTheSamplesOfACruiseWithWindows1252Names) {
    test::TempHome home;
    const auto file = home.path / "0707SL.sqlite";
    WriteOldDatabase(file);
    // In Windows-1252 0x9F is a letter, but 0x81 stands for nothing and is stored as the
    // replacement character U+FFFD.
    WriteCruiseStations(*OpenCruiseDatabase(file),
                        {Station("0707SL", "007", "93.3 Se\xF1or"), Station("0707SL", "008", "Cap\x9F\x81")});
    const auto script = home.path / "read.py";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // the disk before Python starts.
    std::ofstream(script)
        << "import sqlite3, sys, pandas\n"
           "frame = pandas.read_sql('SELECT * FROM samples', sqlite3.connect(sys.argv[1]))\n"
           "print(len(frame))\n"
           "print('|'.join(sorted(set(frame['station']))))\n";
    // The system's interpreter, the one Debian's python3-pandas is installed for (another python3 may
    // come first on the PATH).
    const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // Error output joins the normal output, so a Python traceback appears in the failure message.
    const std::string command = python + " '" + script.string() + "' '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // The pipe is read to its end before pclose, since a child with much to print would otherwise
    // block on a full pipe.
    std::string out;
    char buffer[512];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << out;
    // Two old rows and two new stations with two rows each make 6. The names are sorted and free
    // of repeats, so the order of the rows does not matter.
    EXPECT_EQ(out, "6\n93.3 Se\xC3\xB1or|Cap\xC5\xB8\xEF\xBF\xBD|Estaci\xC3\xB3n|run\n");
}

TEST(StoredText, ConvertsTheProgramsBytesAndKeepsWhatIsUtf8Already) {
    EXPECT_EQ(StoredText("Estaci\xF3n"), "Estaci\xC3\xB3n");
    // Each control character becomes one blank, 0x7F included, so CR LF leaves two.
    EXPECT_EQ(StoredText("a\tb\r\nc\x7F"), "a b  c ");
    // Text from an old database may be in either form. C3 B3 is valid UTF-8 and is kept, while F3
    // followed by "n" is not and is converted.
    EXPECT_EQ(StoredTextOfOld("Estaci\xC3\xB3n"), "Estaci\xC3\xB3n");
    EXPECT_EQ(StoredTextOfOld("Estaci\xF3n"), "Estaci\xC3\xB3n");
    EXPECT_EQ(StoredTextOfOld("line\nbreak"), "line break");
}

}  // namespace
}  // namespace tavo
