// tavo --calibrate NNN and tavo --cruise-finalize as the analyst runs them: a saved CAL run and its
// sheet in, the report, the database record and (accepted) configuration lines 7 and 8 out.

#include "main/CalibrateCommand.h"

#include "archive/ArchiveFiles.h"
#include "main/ArchiveExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "../calibration/calibration_fixture.h"
#include "common/Text.h"
#include "config/ConfigurationFile.h"
#include "cruisedb/CruiseCalibrations.h"
#include "cruisedb/CruiseDatabase.h"
#include "support/FakeHost.h"

namespace tavo::test {
namespace {

const std::string kChl = "drives/q/quarn/2007/0707/chl/";

// Each test starts with a default configuration, a saved CAL run 990 and its sheet. Run calls the
// command as the terminal would, and the results are then read back from the files and the
// database, not from the command's objects.
class Calibrate : public ::testing::Test {
protected:
    Calibrate() {
        CreateDefaultConfiguration(program);
        WriteCalRun("990", "7/1/2007", FixtureRun().rows);
        home.Write("calibrations/0707SL_990.cal", Lines(FixtureSheetLines()));
        // Taken after the configuration has been created and before any command runs, so it is the
        // text that a declined or refused calibration must leave unchanged.
        cfgBefore = home.Read("tavo.cfg");
    }
    void WriteCalRun(const std::string& proc, const std::string& date, const std::vector<RunReading>& rows) {
        home.Write(kChl + "chl" + proc, StationFile("CAL " + proc, "0.0210", "0.0202", rows, proc));
        // The step log supplies what the station file lacks. The run's date comes out as the time
        // of the later step, 10:00, and the average of the low standard, 1.2345, becomes the run's
        // one reference. Commas keep the empty columns, so the values stay under the right
        // headings.
        home.Write(kChl + "chl" + proc + ".csv",
                   "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10\r\n" + proc +
                       ",1,Save Low Standard," + date + ",9:30:00 AM,1.234,1.2345,,,,,,,1.234\r\n" + proc +
                       ",1,Save Ra," + date + ",10:00:00 AM,,,,,,,2.15,2.1502,2.150\r\n");
    }
    // Without an estimator the choice is left to the command, which then records "origin", the
    // regression through the origin.
    int Run(const std::string& proc, bool accept, std::optional<Estimator> estimator = std::nullopt) {
        out.str("");
        CalibrateRequest request;
        request.procNumber = proc;
        request.accept = accept;
        request.estimator = estimator;
        return RunCalibrateCommand(PathMapper(home.path, home.path / "drives"), request, out);
    }
    std::vector<CruiseCalibration> Calibrations() {
        // Opening a database makes the file when it is missing, so its existence is tested first.
        // Otherwise the check itself would create what a refused run must not leave behind.
        if (!home.Exists("cruises/0707SL.sqlite")) return {};
        auto db = OpenCruiseDatabase(home.path / "cruises/0707SL.sqlite");
        return ReadCruiseCalibrations(*db);
    }

    TempHome home;
    FakeHost host;
    Program program{host, home.Files()};
    std::ostringstream out;
    std::string cfgBefore;
};

TEST_F(Calibrate, DeclinedItReportsAndRecordsAndLeavesTavoCfgAsItWas) {
    ASSERT_EQ(0, Run("990", false)) << out.str();
    // The same factor in two units: 0.47977 ug/L divided by 1000 is 0.00047977 ug/mL, the form
    // tavo.cfg holds.
    EXPECT_NE(std::string::npos, out.str().find("F = 0.47977 ug/L per unit (regression through the origin), "
                                                "tavo.cfg F = 0.00047977 (ug/mL per unit)"))
        << out.str();
    EXPECT_NE(std::string::npos, out.str().find("excluded: 6 (above the linear range)"));
    EXPECT_NE(std::string::npos, out.str().find("verdict: acceptable"));
    EXPECT_EQ(cfgBefore, home.Read("tavo.cfg"));
    // The history copy belongs to accepting; a declined run makes none.
    EXPECT_FALSE(home.Exists("tavo.990"));
    const std::string page = home.Read(kChl + "chl990cal.htm");
    EXPECT_NE(std::string::npos, page.find("<svg"));
    EXPECT_NE(std::string::npos, page.find("Low Standard"));
    EXPECT_TRUE(home.Exists(kChl + "chl990cal.prn"));
    const auto list = Calibrations();
    ASSERT_EQ(1u, list.size());
    EXPECT_FALSE(list[0].accepted);
    EXPECT_EQ("origin", list[0].estimator);
    EXPECT_EQ("2007-07-01T10:00:00", list[0].runDate);
    // All eleven rows of the run are recorded, the blanks and the excluded row 6 among them, not
    // just those that F was fitted to.
    EXPECT_EQ(11u, list[0].points.size());
    EXPECT_EQ(1u, list[0].references.size());
}

TEST_F(Calibrate, AcceptedItWritesLinesSevenAndEightAfterTheHistoryCopy) {
    // Another estimator on the same data gives a slightly different factor, 0.00047962 instead of
    // 0.00047977, which shows that the requested one reached the configuration.
    ASSERT_EQ(0, Run("990", true, Estimator::Mean)) << out.str();
    const std::string cfg = home.Read("tavo.cfg");
    // The value is padded with spaces so that the line's number and name stay in their column,
    // whatever the length of the value.
    EXPECT_NE(std::string::npos, cfg.find("0.00047962                         07 - Machine Factor\r\n"));
    EXPECT_NE(std::string::npos, cfg.find("1.9866                             08 - Acid Ratio\r\n"));
    // The copy takes the run's number as its extension.
    EXPECT_EQ(cfgBefore, home.Read("tavo.990"));  // the copy of tavo.cfg as it was
    const auto list = Calibrations();
    ASSERT_EQ(1u, list.size());
    EXPECT_TRUE(list[0].accepted);
    EXPECT_EQ("mean", list[0].estimator);
}

TEST_F(Calibrate, RefusedOrBadNothingIsWritten) {
    // The gate: three standards left out leave two points.
    home.Write("calibrations/0707SL_990.cal",
               Lines({"a664 = 0.702", "a750 = 0.003", "1, dilution = 4000, exclude = spilt",
                      "2, dilution = 1600, exclude = spilt", "3, dilution = 800, exclude = spilt", "4, dilution = 400",
                      "5, dilution = 200", "6, dilution = 100", "7, blank", "8, blank", "9, blank", "10, blank",
                      "11, blank"}));
    // Rows 1 to 3 are excluded by hand, and row 6 falls out as above the linear range, as in the
    // declined run. That leaves rows 4 and 5, too few to accept.
    EXPECT_EQ(1, Run("990", true));
    EXPECT_NE(std::string::npos, out.str().find("tavo: accepting is refused: "));
    EXPECT_EQ(cfgBefore, home.Read("tavo.cfg"));
    // A refused acceptance stops before any output: neither the report nor the database record is
    // made, although a declined run writes both.
    EXPECT_FALSE(home.Exists(kChl + "chl990cal.htm"));
    EXPECT_TRUE(Calibrations().empty());
    // A station that is not a CAL run.
    home.Write(kChl + "chl007", StationFile("93.3 26.7", "0.0210", "0.0210", FixtureRun().rows, "007"));
    // The sheet is a good one, so the station's name is the only thing that can be refused.
    home.Write("calibrations/0707SL_007.cal", Lines(FixtureSheetLines()));
    // The number may be typed without its zeros: "7" finds station 007.
    EXPECT_EQ(1, Run("7", true));
    EXPECT_NE(std::string::npos,
              out.str().find("tavo: station 007 (\"93.3 26.7\") is not a CAL run: its station name holds no \"CAL\""));
    EXPECT_EQ(cfgBefore, home.Read("tavo.cfg"));
    EXPECT_FALSE(home.Exists(kChl + "chl007cal.htm"));
    EXPECT_TRUE(Calibrations().empty());
}

TEST_F(Calibrate, TheFinalValuesComeFromTheCalibrationsBeforeAndAfterTheCruise) {
    // A station at sea between a CAL run on 1 July and one on 20 July.
    CruiseStation s;
    // The values at sea differ on purpose from what the calibrations give: F is 0.00987 and
    // chlorophyll a plain 1.234. Later checks can then tell a final value from one saved at sea.
    s.cruise = "0707SL";
    s.procNumber = "007";
    s.lineStation = "93.3 26.7";
    s.runDate = "2007-07-10T12:00:00";
    s.beginBlank = 0.02;
    s.calibrationF = 0.00987;
    s.calibrationTau = 2.011;
    for (int row = 1; row <= 2; ++row) {
        CruiseSampleRow r;
        r.row = row;
        r.vial = std::to_string(row);
        r.bottle = std::to_string(row);
        r.depthM = 10;
        r.filteredMl = 138;
        r.extractMl = 8;
        r.rb = 2.0 * row;
        r.ra = 1.1 * row;
        r.chlaUgL = 1.234;
        s.samples.push_back(r);
    }
    {
        // The block closes the database before the commands open it themselves.
        auto db = OpenCruiseDatabase(home.path / "cruises/0707SL.sqlite");
        WriteCruiseStations(*db, {s});
    }
    // An export of 48 columns: the cruise and 47 more, left empty, with one line for each of the
    // two samples. Finalizing has to find its columns by place and fill them.
    std::string header = "CruzID";
    for (int i = 1; i < 48; ++i) header += ",c" + std::to_string(i);
    std::string row = "0707SL";
    for (int i = 1; i < 48; ++i) row += ",";
    home.Write(kChl + "0707SL007Chldb1.csv", header + "\r\n" + row + "\r\n" + row + "\r\n");
    const auto finalize = [&] {
        out.str("");
        return RunCruiseFinalizeCommand(PathMapper(home.path, home.path / "drives"), out);
    };
    // The saves of this run keep the cruise's casts from one save to the next.
    program.shared.DataPath = "Q:\\quarn\\2007\\0707\\chl\\";
    program.shared.CruiseCode = "0707SL";
    ASSERT_TRUE(WriteArchiveFilesOfSave(program));
    // Not accepted, yet it still counts as the calibration before the cruise: finalizing needs an
    // acceptable verdict, not an accepted configuration.
    ASSERT_EQ(0, Run("990", false)) << out.str();
    // With the calibration before the cruise only, it says which is missing and changes nothing.
    EXPECT_EQ(1, finalize());
    EXPECT_NE(std::string::npos, out.str().find("there is no acceptable calibration after the cruise's last "
                                                "station (007, 2007-07-10T12:00:00)"))
        << out.str();
    EXPECT_EQ(header + "\r\n" + row + "\r\n" + row + "\r\n", home.Read(kChl + "0707SL007Chldb1.csv"));

    // After the cruise the fluorometer reads 2 % lower.
    std::vector<RunReading> lower = FixtureRun().rows;
    for (RunReading& r : lower) {
        // Only the part above the blank shrinks, as the blank is subtracted first: a reading of
        // 1.0210 becomes 0.0210 + 1.0000 * 0.98 = 1.0010. Lower readings for the same
        // concentrations give a higher F, so the two calibrations differ and their mean equals
        // neither.
        r.rb = 0.0210 + (*r.rb - 0.0210) * 0.98;
        r.ra = 0.0210 + (*r.ra - 0.0210) * 0.98;
    }
    WriteCalRun("995", "7/20/2007", lower);
    home.Write("calibrations/0707SL_995.cal", Lines(FixtureSheetLines()));
    ASSERT_EQ(0, Run("995", false)) << out.str();
    ASSERT_EQ(0, finalize()) << out.str();
    EXPECT_NE(std::string::npos, out.str().find("1 of 1 stations"));
    const auto list = Calibrations();
    ASSERT_EQ(2u, list.size());
    // The final F and tau are the plain means of the runs before and after the cruise.
    const double f = (*list[0].configF + *list[1].configF) / 2, tau = (*list[0].configTau + *list[1].configTau) / 2;
    const std::string exported = home.Read(kChl + "0707SL007Chldb1.csv");
    // The line must hold the later calibration's F and tau, an empty column, and then the two
    // means, each rounded to five significant digits.
    const std::string filled = ",," + SignificantText(*list[1].configF, 5) + "," + SignificantText(*list[1].configTau, 5) +
                               ",," + SignificantText(f, 5) + "," + SignificantText(tau, 5) + ",";
    EXPECT_NE(std::string::npos, exported.find(filled)) << exported;
    auto db = OpenCruiseDatabase(home.path / "cruises/0707SL.sqlite");
    const auto finals = ReadFinalValues(*db);
    ASSERT_EQ(2u, finals.size());
    // Works the result out independently of the command: k is the acid ratio term, and 8 mL of
    // extract over 0.138 L of water gives a factor of 57.97. F is per mL of extract, so the
    // product comes out in ug/L of water.
    const double k = tau / (tau - 1), g = 8 / (138 / 1000.0) * k;
    // Row 1 read 2.0 and 1.1; less the blank of 0.02 that is 1.98 and 1.08.
    EXPECT_NEAR((1.98 - 1.08) * g * f, *finals[0].chlaUgL, 1e-9);
    // Final values are kept beside the samples, so the chlorophyll saved at sea is still there
    // after finalizing.
    EXPECT_EQ(1.234, ReadCruiseStations(home.path / "cruises/0707SL.sqlite")[0].samples[0].chlaUgL);
    const std::string seabass = home.Read(kChl + "0707SL_pigments.sb");
    EXPECT_NE(std::string::npos, seabass.find("/calibration_files=0707SL_990.cal,0707SL_995.cal\r\n"
                                              "/calibration_date=20070701\r\n"))
        << seabass;

    // Run again: the same database and the same files.
    const auto dump = [&] {
        // Gathers the station's final columns and the final chlorophyll into one string, so that
        // two states of the database can be compared at once.
        std::string all;
        sql::Statement q(*db, "SELECT proc_number, final_f, final_tau, final_method, pre_calibration_id, "
                              "post_calibration_id FROM stations");
        while (q.Step())
            for (int c = 0; c < 6; ++c) all += q.Text(c) + "|";
        for (const FinalValueRow& v : ReadFinalValues(*db)) all += std::to_string(*v.chlaUgL) + "|";
        return all;
    };
    const std::string before = dump();
    ASSERT_EQ(0, finalize()) << out.str();
    EXPECT_EQ(before, dump());
    EXPECT_EQ(exported, home.Read(kChl + "0707SL007Chldb1.csv"));
    EXPECT_EQ(seabass, home.Read(kChl + "0707SL_pigments.sb"));

    // A save after it, and an export, make the same files of the final values, not those at sea.
    const std::vector<std::string> names = {"0707SL_pigments.sb", "0707SL_odv.txt", "0707SLsection.htm"};
    std::vector<std::string> finalized;
    for (const std::string& name : names) finalized.push_back(home.Read(kChl + name));
    // An ordinary save rebuilds the archive files, and it must pick up the final values instead of
    // going back to those at sea.
    ASSERT_TRUE(WriteArchiveFilesOfSave(program));
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(finalized[i], home.Read(kChl + names[i])) << names[i];
    std::ostringstream err;
    ASSERT_EQ(0, RunArchiveExport("seabass", home.path.string(), (home.path / "drives").string(),
                                  (home.path / "export").string(), out, err))
        << err.str();
    EXPECT_EQ(seabass, home.Read("export/0707SL_pigments.sb"));
    // Another station saved at sea: the finalized one keeps its final values and the header.
    s.procNumber = "008";
    s.runDate = "2007-07-11T12:00:00";
    // The same samples under a new number and date. Station 008 has not been finalized, so the
    // cruise now mixes final values with values at sea.
    WriteCruiseStations(*db, {s});
    ASSERT_TRUE(WriteArchiveFilesOfSave(program));
    const std::string later = home.Read(kChl + "0707SL_pigments.sb");
    EXPECT_NE(std::string::npos, later.find("/calibration_files=0707SL_990.cal,0707SL_995.cal\r\n"
                                            "/calibration_date=20070701\r\n! final values: F and tau the mean"))
        << later;
    // Everything from the end of the header on, which is the data of station 007. It must turn up
    // unbroken in the later file, with the new station's lines after it.
    const std::string finalLines = seabass.substr(seabass.find("/end_header\r\n"));
    EXPECT_NE(std::string::npos, later.find(finalLines)) << later;
}

}  // namespace
}  // namespace tavo::test
