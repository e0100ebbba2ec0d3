// Two cruises in one cruise database (--cruise-db naming one file for both): each is judged by its
// own first stations, neither moves the other's references, and the quality rows of one cruise
// name only its own findings. A database whose quality tables are of the older, cruise-blind shape
// is brought up to date when it is opened.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "archive/QualityPage.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/QualityRows.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

using Row = std::tuple<std::string, std::string, std::string, std::string>;

// Station n of a cruise whose copro 3-1 reads about level; the last station given reads off by far.
CruiseStation Station(const std::string& cruise, int n, double copro) {
    const double wobble[] = {0, 0.02, -0.02, 0.01, -0.01};
    CruiseStation s;
    s.cruise = cruise;
    s.procNumber = "00" + std::to_string(n);
    s.lineStation = "93.3 " + std::to_string(20 + n);
    s.readTime = "2007-07-1" + std::to_string(n) + "T10:00:00";
    s.beginBlank = 0.0120 + wobble[n % 5] / 100;
    s.lowCoproId = "3-1";
    s.lowCoproBegin = copro + wobble[n % 5];
    CruiseSampleRow r;
    r.row = 1;
    r.depthM = 10;
    r.chlaUgL = 0.5;
    r.acidRatio = 1.9;
    s.samples = {r};
    return s;
}

std::set<Row> Query(sql::Database& db, const char* sql) {
    sql::Statement rows(db, sql);
    std::set<Row> found;
    while (rows.Step()) found.insert({rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3)});
    return found;
}

constexpr const char* kReferences =
    "SELECT cruise, standard, printf('%.4f', reference), source FROM standard_references WHERE standard = '3-1'";
constexpr const char* kOffStandards =
    "SELECT cruise, proc_number, standard, state FROM standards WHERE state <> 'ok' OR state IS NULL";

class TwoCruises : public ::testing::Test {
protected:
    // Cruise A: copro 3-1 at 10, station 006 at 11.5. Cruise B: the same copro name at 20, all in line.
    void SaveA() {
        for (int n = 1; n <= 6; ++n) WriteCruiseStations(*db, {Station("0707SL", n, n == 6 ? 11.5 : 10)});
    }
    void SaveB(int last = 6) {
        for (int n = 1; n <= last; ++n) WriteCruiseStations(*db, {Station("0808XX", n, 20)});
    }
    test::TempHome home;
    std::filesystem::path file = home.path / "both.sqlite";
    std::unique_ptr<sql::Database> db = OpenCruiseDatabase(file);
};

TEST_F(TwoCruises, EachIsJudgedByItsOwnFirstStations) {
    SaveA();
    const std::set<Row> referencesOfA = Query(*db, kReferences);
    const std::set<Row> offOfA = Query(*db, kOffStandards);
    EXPECT_EQ(referencesOfA, (std::set<Row>{{"0707SL", "3-1", "10.0000", "first 5 stations"}}));
    EXPECT_EQ(offOfA, (std::set<Row>{{"0707SL", "006", "3-1", "action"}}));
    // B's first stations wait for their own reference period, A's stays as it was.
    SaveB(3);
    EXPECT_EQ(Query(*db, kOffStandards),
              (std::set<Row>{{"0707SL", "006", "3-1", "action"},
                             {"0808XX", "001", "3-1", ""},
                             {"0808XX", "001", "blank", ""},
                             {"0808XX", "002", "3-1", ""},
                             {"0808XX", "002", "blank", ""},
                             {"0808XX", "003", "3-1", ""},
                             {"0808XX", "003", "blank", ""}}));
    SaveB();
    EXPECT_EQ(Query(*db, kReferences),
              (std::set<Row>{{"0707SL", "3-1", "10.0000", "first 5 stations"},
                             {"0808XX", "3-1", "20.0000", "first 5 stations"}}));
    EXPECT_EQ(Query(*db, kOffStandards), offOfA) << "B's copro at 20 is in line with B's own reference";
    // A station of A saved again judges A only, by the same references.
    WriteCruiseStations(*db, {Station("0707SL", 6, 11.5)});
    EXPECT_EQ(Query(*db, kOffStandards), offOfA);

    // The quality page and the bench notice of each cruise name only that cruise's findings.
    const QualityRows a = ReadQualityRows(file, "0707SL");
    const QualityRows b = ReadQualityRows(file, "0808XX");
    EXPECT_EQ(a.stations, 6);
    EXPECT_EQ(b.stations, 6);
    EXPECT_EQ(a.standards.size(), 12u);
    EXPECT_EQ(b.standards.size(), 12u);
    EXPECT_EQ(QualitySummary(FindingsOf(a)), "1 station needs a look: 006 copro 3-1 +15 % (action)");
    EXPECT_EQ(QualitySummary(FindingsOf(b)), "No station needs a look.");
    EXPECT_EQ(StationQualityNotice(b, "006"), "");
    // Without a cruise: the one written last, as a save reads it just after writing.
    EXPECT_EQ(QualitySummary(FindingsOf(ReadQualityRows(file))), QualitySummary(FindingsOf(a)));
    WriteCruiseStations(*db, {Station("0808XX", 2, 20)});
    EXPECT_EQ(ReadQualityRows(file).stations, 6);
    EXPECT_EQ(QualitySummary(FindingsOf(ReadQualityRows(file))), "No station needs a look.");
}

TEST_F(TwoCruises, QualityTablesOfTheOlderShapeAreMadeAgainAndJudgedAtOpen) {
    SaveA();
    SaveB();
    // The quality tables as the program before kept them: one reference per standard for the file.
    db->Execute("DROP VIEW standards; DROP TABLE standard_references; DROP TABLE quality_notes;"
                "CREATE TABLE standard_references (standard TEXT PRIMARY KEY, reference REAL, sigma REAL, "
                "stations INTEGER, source TEXT);"
                "INSERT INTO standard_references VALUES ('3-1', 10, 0.015, 5, 'first 5 stations');"
                "CREATE TABLE quality_notes (name TEXT PRIMARY KEY, value INTEGER);"
                "UPDATE standard_checks SET state = 'action'");
    db.reset();
    EXPECT_TRUE(ReadQualityRows(file, "0707SL").standards.empty()) << "not judged in this shape";
    db = OpenCruiseDatabase(file);
    EXPECT_EQ(Query(*db, kReferences),
              (std::set<Row>{{"0707SL", "3-1", "10.0000", "first 5 stations"},
                             {"0808XX", "3-1", "20.0000", "first 5 stations"}}));
    EXPECT_EQ(Query(*db, kOffStandards), (std::set<Row>{{"0707SL", "006", "3-1", "action"}}));
    EXPECT_EQ(QualitySummary(FindingsOf(ReadQualityRows(file, "0808XX"))), "No station needs a look.");
}

}  // namespace
}  // namespace tavo
