// A CAL run saved, calibrated and accepted with tavo --calibrate becomes what the cruise's quality
// checks and archive files measure against: its standards are the control charts' references, its
// top standard bounds the above-range check, and its detection limit switches the replicates and
// marks the archive files' values below it. Another cruise's calibration in the same database
// changes none of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <tuple>

#include "../calibration/calibration_fixture.h"
#include "archive/ArchiveFiles.h"
#include "archive/ArchiveText.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "main/CalibrateCommand.h"
#include "support/FakeHost.h"

namespace tavo::test {
namespace {

const std::string kChl = "drives/q/quarn/2007/0707/chl/";
constexpr double kFixtureDetectionLimit = 0.0022231152;  // ug/L of extract, 3 SD of the fixture's 7 blanks
constexpr double kFixtureTop = 83.1570;                  // Rb of the top standard used for F

using Row = std::tuple<std::string, std::string, std::string, std::string>;

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields(1);
    for (const char c : line)
        if (c == separator) fields.emplace_back();
        else fields.back() += c;
    return fields;
}

CruiseSampleRow Sample(int row, double depth, double chla, double rb, double filtered = 138, double extract = 8) {
    CruiseSampleRow r;
    r.row = row;
    r.vial = std::to_string(row);
    r.bottle = std::to_string(row);
    r.depthM = depth;
    r.filteredMl = filtered;
    r.extractMl = extract;
    r.rb = rb;
    r.ra = rb / 2;
    r.chlaUgL = chla;
    r.phaeoUgL = chla / 4;
    r.acidRatio = 2;
    return r;
}

CruiseStation Station(const std::string& cruise, const std::string& proc, double copro, double low, double blank) {
    CruiseStation s;
    s.cruise = cruise;
    s.procNumber = proc;
    s.lineStation = "93.3 " + proc;
    s.readTime = "2007-07-0" + proc.substr(2) + "T10:00:00";
    s.latitude = 33;
    s.longitude = -120;
    s.utcTrip = "2007-07-0" + proc.substr(2) + "T17:00:00Z";
    s.beginBlank = blank;
    s.lowCoproId = "3-1";
    s.lowCoproBegin = copro;
    s.lowStandardBegin = low;
    return s;
}

class CalibrationQuality : public ::testing::Test {
protected:
    CalibrationQuality() {
        CreateDefaultConfiguration(program);
        home.Write(kChl + "chl990", StationFile("CAL 0701", "0.0210", "0.0202", FixtureRun().rows, "990"));
        home.Write(kChl + "chl990.csv",
                   "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10\r\n"
                   "990,1,Save Low Standard,7/1/2007,9:30:00 AM,1.234,1.2345,,,,,,,1.234\r\n"
                   "990,1,Save Ra,7/1/2007,10:00:00 AM,,,,,,,2.15,2.1502,2.150\r\n");
        // The report's right column, as the save writes it.
        home.Write(kChl + "chl990.htm", std::string(34, ' ') + "Copro 3-1: 10.0000/10.0100\r\n");
        home.Write("calibrations/0707SL_990.cal", Lines(FixtureSheetLines()));
    }
    void Calibrate() {
        std::ostringstream out;
        CalibrateRequest request;
        request.procNumber = "990";
        request.accept = true;
        ASSERT_EQ(0, RunCalibrateCommand(PathMapper(home.path, home.path / "drives"), request, out)) << out.str();
    }
    std::filesystem::path Database() const { return home.path / "cruises/0707SL.sqlite"; }
    std::set<Row> Query(const char* sql) {
        auto db = OpenCruiseDatabase(Database());
        sql::Statement rows(*db, sql);
        std::set<Row> found;
        while (rows.Step()) found.insert({rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3)});
        return found;
    }

    TempHome home;
    FakeHost host;
    Program program{host, home.Files()};
};

TEST_F(CalibrationQuality, TheAcceptedCalibrationIsTheReferenceAndTheTopOfTheRange) {
    Calibrate();
    {
        auto db = OpenCruiseDatabase(Database());
        // Another cruise's calibration, made earlier and read at other values, in the same file.
        CruiseCalibration other = ReadCruiseCalibrations(*db).at(0);
        other.cruise = "0606XX";
        other.runDate = "2006-06-01T10:00:00";
        other.blank = 0.05;
        other.references = {{"Copro 3-1", 20.0, std::nullopt}, {"Low Standard", 3.0, std::nullopt}};
        for (CruiseCalibrationPoint& p : other.points) p.rb = p.rb ? *p.rb * 3 : p.rb;
        WriteCruiseCalibration(*db, other);
        // Two stations only, fewer than the five a reference needs without a calibration.
        CruiseStation first = Station("0707SL", "001", 10.05, 1.25, 0.0212);
        first.samples = {Sample(1, 10, 2.0, 80.0)};
        CruiseStation second = Station("0707SL", "002", 11.5, 1.40, 0.0212);
        second.samples = {Sample(1, 10, 2.4, 90.0), Sample(2, 20, 2.2, 84.0)};
        CruiseStation elsewhere = Station("0606XX", "001", 20.4, 3.05, 0.05);
        elsewhere.samples = {Sample(1, 10, 2.0, 200.0)};
        WriteCruiseStations(*db, {first, second, elsewhere});
    }
    EXPECT_EQ(Query("SELECT proc_number || ' ' || cruise, standard, ROUND(reference, 4) || ' ' || reference_source, "
                    "state FROM standards"),
              (std::set<Row>{{"001 0707SL", "3-1", "10.0 calibration", "ok"},
                             {"002 0707SL", "3-1", "10.0 calibration", "action"},
                             {"001 0707SL", "low", "1.2345 calibration", "ok"},
                             {"002 0707SL", "low", "1.2345 calibration", "action"},
                             {"001 0707SL", "blank", "0.021 calibration", "ok"},
                             {"002 0707SL", "blank", "0.021 calibration", "ok"},
                             {"001 0606XX", "3-1", "20.0 calibration", "ok"},
                             {"001 0606XX", "low", "3.0 calibration", "ok"},
                             {"001 0606XX", "blank", "0.05 calibration", "ok"}}));
    // Rb 84 and 90 are above the top standard's 83.157; 80 is not. The other cruise's top is 249.5.
    EXPECT_EQ(Query("SELECT proc_number, cruise, \"check\", detail FROM session_checks"),
              (std::set<Row>{{"002", "0707SL", "above range",
                              "2 samples above the top standard " + Fixed(kFixtureTop, 4) + " (highest Rb 90.0000)"}}));
}

TEST_F(CalibrationQuality, ItsDetectionLimitSwitchesTheReplicatesAndMarksTheArchiveFiles) {
    // Before any calibration: the setting's limit in water (0.01 ug/L), and no limit in the files.
    CruiseStation station = Station("0707SL", "001", 10, 1.2, 0.021);
    // A pair near the detection limit (mean 0.03, CV 42 %), a sample of 10 mL from 100 mL below
    // the limit in water it gets, and one well above.
    station.samples = {Sample(1, 10, 0.021, 1), Sample(2, 10, 0.039, 1), Sample(3, 50, 0.0002, 0.1, 100, 10),
                       Sample(4, 60, 1.5, 10)};
    {
        auto db = OpenCruiseDatabase(Database());
        WriteCruiseStations(*db, {station});
    }
    const auto replicates = [&] {
        return Query("SELECT proc_number, verdict, limit_applied, printf('%.6g', detection_limit_ug_l) FROM replicates");
    };
    EXPECT_EQ(replicates(), (std::set<Row>{{"001", "below limit", "difference <= 0.020 ug/L", "0.01"}}));
    const auto limits = [&] { return CruiseDetectionLimits(Database(), "0707SL"); };
    EXPECT_FALSE(limits().chla);

    Calibrate();
    {
        auto db = OpenCruiseDatabase(Database());
        WriteCruiseStations(*db, {station});  // the next save judges with the calibration's limit
    }
    // 8 mL of extract from 138 mL of water: the pair is above 5 times its limit, judged by its CV.
    EXPECT_EQ(replicates(),
              (std::set<Row>{{"001", "disagree", "CV <= 15.0 %", "0.000128876"}}));
    // One limit for the files: the largest the cruise's volumes give (10 mL from 100 mL).
    ASSERT_TRUE(limits().chla);
    EXPECT_NEAR(kFixtureDetectionLimit / 10, *limits().chla, 1e-9);
    EXPECT_FALSE(limits().phaeo);
    const std::vector<CruiseSample> samples = ArchiveSamples(Database(), "0707SL");
    const std::vector<std::string> seabassLines =
        SplitLines(BuildArchiveFile(ArchiveKind::Seabass, samples, "0707SL", {}, limits()).lines);
    const std::vector<std::string> odvLines =
        SplitLines(BuildArchiveFile(ArchiveKind::Odv, samples, "0707SL", {}, limits()).lines);
    std::vector<std::string> chla, flags;
    for (const std::string& line : seabassLines)
        if (!line.empty() && line[0] != '/' && line[0] != '!') chla.push_back(Fields(line, ',').at(8));
    EXPECT_EQ(chla, (std::vector<std::string>{"0.021", "0.039", "-8888", "1.500"}));
    EXPECT_NE(std::find(seabassLines.begin(), seabassLines.end(), "/below_detection_limit=-8888"),
              seabassLines.end());
    for (const std::string& line : odvLines)
        if (!line.empty() && line.rfind("//", 0) != 0 && line.rfind("Cruise", 0) != 0)
            flags.push_back(Fields(line, '\t').at(10));
    EXPECT_EQ(flags, (std::vector<std::string>{"1", "1", "6", "1"}));
}

}  // namespace
}  // namespace tavo::test
