// The archive files as a station save leaves them in the data folder, read from a real cruise
// database.

#include "archive/ArchiveFiles.h"

#include <gtest/gtest.h>

#include "archive/ArchiveSettings.h"
#include "cruisedb/CruiseDatabase.h"
#include "support/FakeHost.h"

namespace tavo::test {
namespace {

CruiseStation Station(const std::string& proc, const std::string& station, double lat, double lon) {
    CruiseStation s;
    s.cruise = "0707SL";
    s.procNumber = proc;
    s.lineStation = "93.3 " + station;
    s.line = "93.3";
    s.station = station;
    s.latitude = lat;
    s.longitude = lon;
    s.utcTrip = "2007-07-10T13:05:33Z";
    int row = 0;
    for (const double depth : {100.0, 50.0, 10.0}) {
        CruiseSampleRow r;
        r.row = ++row;
        r.vial = std::to_string(20 + row);
        r.bottle = std::to_string(row);
        r.depthM = depth;
        r.chlaUgL = 0.1 * row;
        r.phaeoUgL = 0.05 * row;
        if (row == 2) r.qc = "*";
        s.samples.push_back(r);
    }
    return s;
}

class ArchiveFilesOfSave : public ::testing::Test {
protected:
    ArchiveFilesOfSave() {
        program.shared.DataPath = "X:\\chl\\";
        program.shared.CruiseCode = "0707SL";
        home.Write("drives/x/chl/.keep", "");
    }
    void WriteDatabase(const std::vector<CruiseStation>& stations) {
        auto db = OpenCruiseDatabase(CruiseDatabasePath(program));
        WriteCruiseStations(*db, stations);
    }

    TempHome home;
    FakeHost host;
    Program program{host, home.Files()};
};

TEST_F(ArchiveFilesOfSave, WritesTheThreeFilesAndTheSettingsWithTheirComments) {
    WriteDatabase({Station("007", "30.0", 32.9003, -117.3927), Station("008", "35.0", 32.8120, -117.5380)});
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_TRUE(host.messages.empty());
    const std::string seabass = home.Read("drives/x/chl/0707SL_pigments.sb");
    EXPECT_TRUE(seabass.starts_with("/begin_header\r\n")) << seabass;
    EXPECT_NE(seabass.find("/investigators=NA\r\n"), std::string::npos);
    EXPECT_NE(seabass.find("\r\n93.3_35.0,8,2,20070710,13:05:33,32.8120,-117.5380,50,0.200,0.100,3\r\n"),
              std::string::npos)
        << seabass;
    EXPECT_NE(home.Read("drives/x/chl/0707SL_odv.txt").find("\t0.200\t3\t0.100\t3\r\n"), std::string::npos);
    EXPECT_NE(home.Read("drives/x/chl/0707SLsection.htm").find("<svg"), std::string::npos);
    EXPECT_EQ(home.Read("archive.cfg").find("# TAvo archive settings"), 0u);

    // The analyst fills the settings in: the next save's file carries them.
    home.Write("archive.cfg", "investigators = Jane Smith\ncontact = js@example.org\n");
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_NE(home.Read("drives/x/chl/0707SL_pigments.sb").find("/investigators=Jane_Smith\r\n"),
              std::string::npos);
    EXPECT_EQ(home.Read("archive.cfg"), "investigators = Jane Smith\ncontact = js@example.org\n");
}

TEST_F(ArchiveFilesOfSave, TakesTheStationTablesWindows1252TextsAsTheyRead) {
    CruiseStation station = Station("007", "S\xE9rie", 32.9, -117.4);  // "Série" as the table keeps it
    WriteDatabase({station});
    std::string why;
    const std::vector<CruiseSample> samples = ArchiveSamples(CruiseDatabasePath(program), "0707SL", &why);
    ASSERT_EQ(samples.size(), 3u) << why;
    EXPECT_EQ(samples[0].station, "S\xC3\xA9rie");
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_NE(home.Read("drives/x/chl/0707SLsection.htm").find("93.3 S&#233;rie"), std::string::npos);
    EXPECT_NE(home.Read("drives/x/chl/0707SL_pigments.sb").find("/station=93.3_Serie\r\n"),
              std::string::npos);
}

TEST_F(ArchiveFilesOfSave, AFailedWriteAsksAndCancelGoesOnWithTheNextFile) {
    WriteDatabase({Station("007", "30.0", 32.9003, -117.3927)});
    program.shared.DataPath = "X:\\gone\\";  // the share went away
    host.answers = {Answer::OK, Answer::Cancel, Answer::Cancel, Answer::Cancel};
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_EQ(host.messages.size(), 4u);  // SeaBASS twice (OK tried again), ODV, section
    home.Write("drives/x/gone/.keep", "");
    host.messages.clear();
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(home.Exists("drives/x/gone/0707SL_odv.txt"));
}

TEST_F(ArchiveFilesOfSave, ADatabaseThatCannotBeReadIsSaidOnceARun) {
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));  // no database yet: its own notice said why
    EXPECT_TRUE(host.messages.empty());
    home.Write("cruises/0707SL.sqlite", "not a database, only words");
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Archive files");
    EXPECT_NE(host.messages[0].text.find("cannot be read"), std::string::npos);
    EXPECT_FALSE(home.Exists("drives/x/chl/0707SL_pigments.sb"));
}

// A link planted at an archive file's name is replaced by the file; what it named stays as it was.
TEST_F(ArchiveFilesOfSave, ALinkAtAnArchiveFilesNameIsReplacedNotWrittenThrough) {
    WriteDatabase({Station("007", "30.0", 32.9003, -117.3927)});
    const std::vector<std::string> names = {"0707SL_pigments.sb", "0707SL_odv.txt", "0707SLsection.htm"};
    for (const std::string& name : names) {
        home.Write("outside/" + name, "precious\r\n");
        std::filesystem::create_symlink(home.path / "outside" / name, home.path / "drives/x/chl" / name);
    }
    for (int save = 0; save < 2; ++save) EXPECT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_TRUE(host.messages.empty());
    for (const std::string& name : names) {
        EXPECT_EQ(home.Read("outside/" + name), "precious\r\n") << name;
        EXPECT_FALSE(std::filesystem::is_symlink(home.path / "drives/x/chl" / name)) << name;
        EXPECT_NE(home.Read("drives/x/chl/" + name).find("007"), std::string::npos) << name;
    }
}

TEST(NaSettingsNotice, NamesTheKeysStillNa) {
    EXPECT_EQ(NaSettingsNotice({}, "/h/archive.cfg"), "");
    EXPECT_EQ(NaSettingsNotice({"contact"}, "/h/archive.cfg"),
              "The SeaBASS header value contact is still NA: fill it in /h/archive.cfg.");
    EXPECT_EQ(NaSettingsNotice({"investigators", "contact", "documents"}, "/h/archive.cfg"),
              "The SeaBASS header values investigators, contact and documents are still NA: fill them in "
              "/h/archive.cfg.");
}

}  // namespace
}  // namespace tavo::test

namespace tavo::test {
namespace {

// The files a save makes from its kept parts, byte for byte the files made from the whole database.
class KeptParts : public ArchiveFilesOfSave {
protected:
    void ExpectAsIfMadeAnew(const std::string& when) {
        ASSERT_TRUE(WriteArchiveFilesOfSave(program)) << when;
        std::string why;
        int labRuns = 0;
        const std::vector<CruiseSample> samples =
            ArchiveSamples(CruiseDatabasePath(program), "0707SL", &why, &labRuns);
        ASSERT_TRUE(why.empty()) << why;
        const ArchiveSettings settings = LoadArchiveSettings(program.files);
        for (const ArchiveKind kind : {ArchiveKind::Seabass, ArchiveKind::Odv, ArchiveKind::Section}) {
            const ArchiveFile file = BuildArchiveFile(kind, samples, "0707SL", settings, {}, labRuns);
            std::string bytes;
            for (const std::string& line : file.lines) bytes += line + "\r\n";
            EXPECT_EQ(home.Read("drives/x/chl/" + file.name), bytes) << file.name << " " << when;
        }
    }
};

TEST_F(KeptParts, FollowEveryChangeOfTheDatabaseWhoeverMadeIt) {
    WriteDatabase({Station("007", "30.0", 32.9, -117.4), Station("008", "35.0", 32.8, -117.5)});
    ExpectAsIfMadeAnew("at first");
    // A station saved again, and a new one that shares a station's name (ODV names both by cast).
    CruiseStation again = Station("008", "35.0", 32.8, -117.5);
    again.samples[0].chlaUgL = 7.5;  // a new largest value: the colour scale of every cast changes
    WriteDatabase({again, Station("009", "30.0", 32.7, -117.6)});
    ExpectAsIfMadeAnew("after two saves");
    // Someone mends a value in the sqlite3 shell, and marks a station a lab run.
    {
        auto db = OpenCruiseDatabase(CruiseDatabasePath(program));
        db->Execute(
            "UPDATE sample_rows SET qc = '*', depth_m = 400 WHERE \"row\" = 1 AND station_id = "
            "(SELECT id FROM stations WHERE proc_number = '007')");
        db->Execute("UPDATE stations SET lab_run = 1 WHERE proc_number = '009'");
    }
    ExpectAsIfMadeAnew("after the edit");
    // A station removed, and another database file put in place of the first (a rebuild elsewhere).
    {
        auto db = OpenCruiseDatabase(CruiseDatabasePath(program));
        db->Execute(
            "DELETE FROM sample_rows WHERE station_id = (SELECT id FROM stations WHERE proc_number = '008')");
        db->Execute("DELETE FROM stations WHERE proc_number = '008'");
    }
    ExpectAsIfMadeAnew("after the removal");
    const std::filesystem::path file = CruiseDatabasePath(program);
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    WriteDatabase({Station("007", "30.0", 32.9, -117.4)});  // the same revisions, other rows
    ExpectAsIfMadeAnew("in another database");
}

}  // namespace
}  // namespace tavo::test
