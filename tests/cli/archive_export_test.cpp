// tavo --export seabass|odv|section as a data manager runs it on the ship's machine: one archive
// file of the configured cruise from its database, what it wrote on the terminal.

#include "main/ArchiveExport.h"
#include "main/CruiseRebuildCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "config/ConfigurationFile.h"
#include "cruisedb/CruiseDatabase.h"
#include "support/FakeHost.h"

namespace tavo::test {
namespace {

class ArchiveExport : public ::testing::Test {
protected:
    ArchiveExport() {
        CreateDefaultConfiguration(program);  // cruise 0707SL, data in Q:\quarn\2007\0707\chl\ //
        home.Write("drives/q/quarn/2007/0707/chl/.keep", "");
    }
    void WriteDatabase() {
        CruiseStation s;
        s.cruise = "0707SL";
        s.procNumber = "007";
        s.line = "93.3";
        s.station = "30.0";
        s.latitude = 32.9117;
        s.longitude = -117.3933;
        s.utcTrip = "2007-07-10T20:02:17Z";
        for (int row = 1; row <= 3; ++row) {
            CruiseSampleRow r;
            r.row = row;
            r.bottle = std::to_string(row);
            r.depthM = 10.0 * row;
            r.chlaUgL = 0.5 * row;
            r.phaeoUgL = 0.2 * row;
            s.samples.push_back(r);
        }
        auto db = OpenCruiseDatabase(home.path / "cruises" / "0707SL.sqlite");
        WriteCruiseStations(*db, {s});
    }
    int Export(const std::string& kind, const std::string& outFolder = "") {
        out.str("");
        err.str("");
        return RunArchiveExport(kind, home.path.string(), "", outFolder, out, err);
    }

    TempHome home;
    FakeHost host;
    Program program{host, home.Files()};
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ArchiveExport, WritesEachFileIntoTheDataFolderAndSaysSo) {
    WriteDatabase();
    const std::string folder = (home.path / "drives/q/quarn/2007/0707/chl/").string();
    struct Case {
        const char* kind;
        const char* name;
        const char* starts;
    };
    for (const Case& c : {Case{"seabass", "0707SL_pigments.sb", "/begin_header\r\n"},
                          Case{"odv", "0707SL_odv.txt", "//<Encoding>UTF-8</Encoding>\r\n"},
                          Case{"section", "0707SLsection.htm", "<!DOCTYPE html>\r\n"}}) {
        ASSERT_EQ(Export(c.kind), 0) << err.str();
        EXPECT_TRUE(home.Read("drives/q/quarn/2007/0707/chl/" + std::string(c.name)).starts_with(c.starts))
            << c.kind;
        EXPECT_NE(out.str().find("Wrote " + folder + c.name + ": 3 samples of 1 cast.\n"), std::string::npos)
            << out.str();
    }
}

TEST_F(ArchiveExport, WritesTheSettingsOnFirstUseAndNamesTheValuesStillNa) {
    WriteDatabase();
    ASSERT_EQ(Export("seabass"), 0) << err.str();
    const std::string settings = (home.path / "archive.cfg").string();
    EXPECT_EQ(out.str(), "Wrote " + settings + " for the SeaBASS header values that only people know.\n" +
                             "Wrote " + (home.path / "drives/q/quarn/2007/0707/chl/").string() +
                             "0707SL_pigments.sb: 3 samples of 1 cast.\n" +
                             "The SeaBASS header values investigators, affiliations, contact, experiment, "
                             "documents, calibration_files, calibration_date, instrument_manufacturer and "
                             "instrument_model are still NA: fill them in " +
                             settings + ".\n");
    home.Write("archive.cfg",
               "investigators = Jane Smith\naffiliations = SIO\ncontact = js@example.org\n"
               "experiment = CalCOFI\ndocuments = readme.txt\ncalibration_files = cal.txt\n"
               "calibration_date = 2007-06-12\ninstrument_manufacturer = Turner Designs\n"
               "instrument_model = 10-AU\n");
    ASSERT_EQ(Export("seabass"), 0);
    EXPECT_EQ(out.str().find("NA"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find(settings), std::string::npos) << "written once only";
    ASSERT_EQ(Export("odv"), 0);
}

TEST_F(ArchiveExport, WritesIntoTheOutFolderMadeWhenMissing) {
    WriteDatabase();
    const auto folder = home.path / "for the archive" / "0707SL";
    ASSERT_EQ(Export("section", folder.string()), 0) << err.str();
    EXPECT_TRUE(std::filesystem::exists(folder / "0707SLsection.htm"));
    EXPECT_FALSE(home.Exists("drives/q/quarn/2007/0707/chl/0707SLsection.htm"));
}

TEST_F(ArchiveExport, SaysWhyItWroteNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* kind;
        int exit;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"an unknown kind", [] {}, "csv", 2, "--export takes seabass, odv, section or qc, not \"csv\""},
        {"no database yet", [] {}, "odv", 1, "there is no cruise database"},
        {"a damaged database", [&] { home.Write("cruises/0707SL.sqlite", "not a database"); }, "odv", 1,
         "cannot be read"},
        {"no data folder",
         [&] {
             std::filesystem::remove(home.path / "cruises" / "0707SL.sqlite");
             WriteDatabase();
             std::filesystem::remove_all(home.path / "drives" / "q");
         },
         "odv", 1, "0707SL_odv.txt cannot be written"},
        {"no tavo.cfg", [&] { std::filesystem::remove(home.path / "tavo.cfg"); }, "seabass", 1,
         "tavo.cfg cannot be read"},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(Export(c.kind), c.exit) << c.name;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.name << ": " << err.str();
        EXPECT_EQ(out.str().find("Wrote 0707SL"), std::string::npos) << c.name;
    }
}

// A data folder longer than the 30 characters read: cut, it names another folder, and neither command
// reads or writes a file there, nor the database or the settings.
TEST_F(ArchiveExport, AFolderSettingTooLongIsSaidAndNothingWritten) {
    WriteDatabase();
    const std::string folder = "Q:\\quarn\\2007\\0707\\chl\\cruise0707\\";  // 34 characters
    program.configuration.lines[3] = folder + " 3 - Data folder";
    ASSERT_TRUE(SaveConfiguration(program));
    home.Write("drives/q/quarn/2007/0707/chl/cruise0707/chl007", "93.3 30.0\r\n");
    const std::string before = home.Read("cruises/0707SL.sqlite");
    for (const char* kind : {"seabass", "odv", "section"}) {
        EXPECT_EQ(Export(kind), 1) << kind;
        EXPECT_NE(err.str().find("Folder setting too long"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(folder), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << kind;
    }
    EXPECT_FALSE(home.Exists("archive.cfg"));
    std::ostringstream rebuild;
    EXPECT_EQ(RunCruiseRebuild(home.Files().Mapper(), rebuild), 1);
    EXPECT_NE(rebuild.str().find("Folder setting too long"), std::string::npos) << rebuild.str();
    EXPECT_EQ(rebuild.str().find("Rebuilt"), std::string::npos) << rebuild.str();
    EXPECT_TRUE(home.Read("cruises/0707SL.sqlite") == before) << "the database was written";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path / "drives"))
        EXPECT_TRUE(entry.is_directory() || entry.path().filename() == ".keep" ||
                    entry.path().filename() == "chl007")
            << entry.path();
}

}  // namespace
}  // namespace tavo::test
