/*
 * Checks how calibrations, stations and final values are kept together in one cruise database. The
 * tests write through the program's own functions into a file in a temporary home and read it
 * back, partly through those functions and partly with plain SQL. Where a station is expected to
 * name a calibration, the accepted calibration is written first and the station after it, with the
 * same F and tau.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "cruisedb/CruiseDetectionLimit.h"
#include "cruisedb/CruiseSchema.h"
#include "support/FakeHost.h"

namespace tavo {
namespace {

// The tau given fills both the computed and the configured value, while configF is set apart from
// the fixed fOrigin. The calibration is acceptable but not marked accepted; a test that needs that
// sets it itself.
CruiseCalibration Calibration(const std::string& proc, double configF, double configTau) {
    CruiseCalibration c;
    c.cruise = "0707SL";
    c.procNumber = proc;
    c.lineStation = "CAL 0701";
    c.calibrationDate = "2007-07-01";
    c.sheetFile = "0707SL_" + proc + ".cal";
    c.a664 = 0.702;
    c.a750 = 0.003;
    c.estimator = "origin";
    c.fOrigin = 0.47977;
    c.fUgL = 0.47977;
    c.tau = configTau;
    c.configF = configF;
    c.configTau = configTau;
    c.pointsForF = 1;
    c.verdict = "acceptable";
    c.acceptable = true;
    // One point with all its numbers and one with most of them absent, so the round trip covers
    // empty values as well as filled ones.
    c.points.push_back({1, false, 1.99, 4.1986, 2.1502, 0.47, 1.96, 0.55, 1.98, true, true, "", ""});
    c.points.push_back({2, true, std::nullopt, 0.0231, 0.0230, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, false, false, "", ""});
    c.references.push_back({"Copro 3-1", 1.53, 1.52});
    return c;
}

// Passing nullopt for F and tau makes a station without calibration values.
CruiseStation Station(const std::string& proc, std::optional<double> f, std::optional<double> tau) {
    CruiseStation s;
    s.cruise = "0707SL";
    s.procNumber = proc;
    s.calibrationF = f;
    s.calibrationTau = tau;
    CruiseSampleRow r;
    r.row = 1;
    r.rb = 0.9;
    r.ra = 0.5;
    s.samples.push_back(r);
    return s;
}

// The result is nullopt both when the station has no row and when its row names no calibration.
std::optional<long long> CalibrationOf(sql::Database& db, const std::string& proc) {
    sql::Statement q(db, "SELECT calibration_id FROM stations WHERE proc_number = ?1");
    q.Bind(1, proc);
    if (!q.Step() || q.IsNull(0)) return std::nullopt;
    return q.Integer(0);
}

TEST(CruiseCalibrations, ACalibrationComesBackWholeAndARepeatKeepsItsId) {
    test::TempHome home;
    auto db = OpenCruiseDatabase(home.path / "c.sqlite");
    CruiseCalibration c = Calibration("990", 0.00047977, 1.9866);
    // The new id goes into the struct first, because the comparison below covers the whole
    // calibration.
    c.id = WriteCruiseCalibration(*db, c);
    ASSERT_EQ(1u, ReadCruiseCalibrations(*db).size());
    EXPECT_EQ(c, ReadCruiseCalibrations(*db)[0]);
    // The same run calibrated again with a mended sheet: one row, the same id, the new values.
    CruiseCalibration again = Calibration("990", 0.0005, 1.99);
    // With one point fewer, the repeat shows that the stored points are replaced and not added to.
    again.points.pop_back();
    EXPECT_EQ(c.id, WriteCruiseCalibration(*db, again));
    const auto list = ReadCruiseCalibrations(*db);
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(0.0005, list[0].configF);
    EXPECT_EQ(1u, list[0].points.size());
}

TEST(CruiseCalibrations, AStationNamesTheAcceptedCalibrationThatGaveItsFAndTau) {
    test::TempHome home;
    auto db = OpenCruiseDatabase(home.path / "c.sqlite");
    // It has the same F and tau as 991 and is written first, so only the accepted mark can decide
    // which of the two a station names.
    CruiseCalibration notAccepted = Calibration("990", 0.00047977, 1.9866);
    WriteCruiseCalibration(*db, notAccepted);
    CruiseCalibration accepted = Calibration("991", 0.00047977, 1.9866);
    accepted.accepted = true;
    const long long id = WriteCruiseCalibration(*db, accepted);
    WriteCruiseStations(*db, {Station("007", 0.00047977, 1.9866), Station("008", 0.00987, 2.011),
                              Station("009", std::nullopt, std::nullopt)});
    EXPECT_EQ(id, CalibrationOf(*db, "007"));
    EXPECT_EQ(std::nullopt, CalibrationOf(*db, "008"));  // typed by hand
    EXPECT_EQ(std::nullopt, CalibrationOf(*db, "009"));
}

TEST(CruiseCalibrations, AnOlderDatabaseIsUpgradedInPlace) {
    test::TempHome home;
    const auto file = home.path / "old.sqlite";
    {
        // This scope closes the connection before the file is opened again as an older one. The
        // calibrations table is dropped after the tables and columns that refer to it.
        auto db = OpenCruiseDatabase(file);
        WriteCruiseStations(*db, {Station("006", 0.00987, 2.011)});
        // Back to the database of the program before: no calibrations, no final values.
        db->Execute(
            "DROP TABLE calibration_points; DROP TABLE calibration_references; "
            "ALTER TABLE stations DROP COLUMN calibration_id; ALTER TABLE stations DROP COLUMN final_f; "
            "ALTER TABLE stations DROP COLUMN final_tau; ALTER TABLE stations DROP COLUMN final_method; "
            "ALTER TABLE stations DROP COLUMN pre_calibration_id; "
            "ALTER TABLE stations DROP COLUMN post_calibration_id; "
            "ALTER TABLE sample_rows DROP COLUMN final_chla_ug_l; "
            "ALTER TABLE sample_rows DROP COLUMN final_phaeo_ug_l; DROP TABLE calibrations; "
            "PRAGMA user_version = 2");
    }
    auto db = OpenCruiseDatabase(file);
    sql::Statement version(*db, "PRAGMA user_version");
    ASSERT_TRUE(version.Step());
    EXPECT_EQ(kCruiseSchemaVersion, version.Integer(0));
    EXPECT_EQ(std::nullopt, CalibrationOf(*db, "006"));
    // The station saved before the upgrade is still there afterwards.
    EXPECT_EQ(1u, ReadCruiseStations(file).size());
    CruiseCalibration c = Calibration("990", 0.00987, 2.011);
    c.accepted = true;
    WriteCruiseCalibration(*db, c);
    // A station saved after the upgrade gets its calibration, so the columns put back are in use
    // and not merely present.
    WriteCruiseStations(*db, {Station("007", 0.00987, 2.011)});
    EXPECT_TRUE(CalibrationOf(*db, "007"));
}

TEST(CruiseCalibrations, ACruiseCodeWithAnAccentFindsItsCalibrationAlsoInAnOlderDatabase) {
    // The program's code in Windows-1252 bytes; the database keeps it, as every text, in UTF-8.
    const std::string cruise = "Estaci\xF3n";
    test::TempHome home;
    const auto file = home.path / "e.sqlite";
    {
        auto db = OpenCruiseDatabase(file);
        CruiseCalibration c = Calibration("990", 0.00987, 2.011);
        c.cruise = cruise;  // as a program before stored it
        c.accepted = true;
        c.detectionLimitUgL = 0.01;
        WriteCruiseCalibration(*db, c);
        // Setting the version back makes the next opening treat the file as an older one and
        // upgrade it.
        db->Execute("PRAGMA user_version = 4");
    }
    auto db = OpenCruiseDatabase(file);
    ASSERT_EQ(1u, ReadCruiseCalibrations(*db).size());
    EXPECT_EQ("Estaci\xC3\xB3n", ReadCruiseCalibrations(*db)[0].cruise);
    CruiseStation s = Station("007", 0.00987, 2.011);
    // The station carries the program's single byte for the accented letter while the database
    // holds two, so the match works only if both are brought to one form.
    s.cruise = cruise;
    // These volumes turn the limit in the extract into one in the water: 0.01 ug/L x 10 ml / 100
    // ml = 0.001 ug/L.
    s.samples[0].filteredMl = 100;
    s.samples[0].extractMl = 10;
    WriteCruiseStations(*db, {s});
    EXPECT_EQ(ReadCruiseCalibrations(*db)[0].id, CalibrationOf(*db, "007"));
    const std::optional<double> limit = CruiseDetectionLimitInWater(file, cruise);
    ASSERT_TRUE(limit);
    EXPECT_NEAR(0.001, *limit, 1e-12);
}

TEST(CruiseCalibrations, FinalValuesStandBesideTheValuesComputedAtSea) {
    test::TempHome home;
    auto db = OpenCruiseDatabase(home.path / "c.sqlite");
    CruiseStation s = Station("007", 0.00987, 2.011);
    s.samples[0].chlaUgL = 0.5;
    WriteCruiseStations(*db, {s});
    const long long pre = WriteCruiseCalibration(*db, Calibration("990", 0.0005, 2.0));
    const long long post = WriteCruiseCalibration(*db, Calibration("995", 0.0006, 2.0));
    // The final F of 0.00055 is the mean of 0.0005 and 0.0006 from the two calibrations, whose ids
    // go along with it. Sample row 1 gets 0.61 and 0.02 as its final values.
    WriteFinalValues(*db, {{"0707SL", "007", 0.00055, 2.0, "mean", pre, post, {{1, 0.61, 0.02}}}});
    const auto finals = ReadFinalValues(*db);
    ASSERT_EQ(1u, finals.size());
    EXPECT_EQ(0.61, finals[0].chlaUgL);
    // The value computed at sea is still 0.5: the final 0.61 did not overwrite it.
    EXPECT_EQ(0.5, ReadCruiseStations(home.path / "c.sqlite")[0].samples[0].chlaUgL);
}

}  // namespace
}  // namespace tavo
