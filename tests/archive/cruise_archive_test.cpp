// A whole cruise through the cruise database into its archive files, as a data manager receives
// them: dozens of stations of 6 to 24 bottles, a second cast, a lab run, a skipped sample,
// replicates, Windows-1252 names, and another cruise in the same database file.

#include <gtest/gtest.h>

#include <set>

#include "archive/ArchiveFiles.h"
#include "common/Cp1252.h"
#include "cruisedb/CruiseDatabase.h"
#include "seabass_checker.h"
#include "support/FakeHost.h"

namespace tavo::test {
namespace {

using tavo::testing::CheckSeabass;
using tavo::testing::SeabassProblems;
using tavo::testing::SplitAt;

// Cast numbers run from 1 to 45, but 21 goes to the second cast of station 20, so the cruise has
// 45 casts at 44 stations. The checks at the end rest on that difference: SeaBASS names are
// counted per station, ODV names per cast.
constexpr int kStations = 45;
// Must stay below kStations and off the multiples of 9, because the checks look for the plain name
// 93.3 20.0 and for casts 020 and 021.
constexpr int kSecondCastOf = 20;  // its second cast is saved as 021
constexpr int kSkippedAt = 10;     // row 3 of this station was skipped
constexpr int kReplicatesAt = 15;  // rows 1 and 2 of this station are filters of one bottle

// Pads with zeros to three digits, so 7 gives 007. The number must have at most three digits: with
// four, the unsigned subtraction wraps round to a huge count.
std::string Proc(int n) {
    std::string text = std::to_string(n);
    return std::string(3 - text.size(), '0') + text;
}

// Two digits for days, hours, minutes and bottle numbers: 5 gives 05, 12 stays 12.
std::string Two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// Makes a cast whose values all follow from its number and bottle count, so that a test can work
// out what a file should hold. The line and the station are the parts before and after the first
// blank; without a blank the whole name is the line.
CruiseStation Cast(const std::string& cruise, int proc, int bottles, const std::string& lineStation) {
    CruiseStation s;
    s.cruise = cruise;
    s.procNumber = Proc(proc);
    s.lineStation = lineStation;
    const std::size_t blank = lineStation.find(' ');
    s.line = lineStation.substr(0, blank);
    s.station = blank == std::string::npos ? "" : lineStation.substr(blank + 1);
    s.latitude = 32.9 - 0.05 * proc;
    s.longitude = -117.3 - 0.07 * proc;
    // Eight casts a day, three hours apart: cast 20 gives day 10 + 2 and hour 4 * 3, so
    // 2007-07-12T12:05:33Z. Casts 1 to 45 stay within 10 to 15 July; a number like 990 gives no
    // real date, so the lab run clears this text.
    s.utcTrip = "2007-07-" + Two(10 + proc / 8) + "T" + Two(proc % 8 * 3) + ":05:33Z";
    for (int b = 1; b <= bottles; ++b) {
        CruiseSampleRow r;
        r.row = b;
        r.vial = std::to_string(proc * 30 + b);
        r.bottle = Two(b);
        // Bottle 1 is the deepest: with 7 bottles the depths go from 35 m up to 5 m.
        r.depthM = 5.0 * (bottles - b + 1);
        r.rb = 0.9;
        r.ra = 0.5;
        r.chlaUgL = 0.05 + 0.01 * b;
        r.phaeoUgL = 0.02 + 0.005 * b;
        r.acidRatio = 1.8;
        if (b % 7 == 0) r.qc = "***";
        // The first 14 characters keep the date and the hour with its colon, so row 5 of cast 20
        // was tripped at 2007-07-12T12:15:00Z. The other rows have no time of their own.
        if (b % 5 == 0) r.tripTime = s.utcTrip.substr(0, 14) + Two(10 + b) + ":00Z";
        s.samples.push_back(r);
    }
    return s;
}

class CruiseArchive : public ::testing::Test {
protected:
    CruiseArchive() {
        // A database path set in the environment of whoever runs the tests must not reach them.
        unsetenv(kCruiseDatabaseVariable);
        program.shared.DataPath = "X:\\chl\\";
        program.shared.CruiseCode = "0707SL";
        home.Write("drives/x/chl/.keep", "");
    }
    // One save after another, as the cruise goes.
    void Save(const std::vector<CruiseStation>& stations) {
        // The database is opened anew for each save, so the stations of one save must be found in
        // the file by the next.
        WriteCruiseStations(*OpenCruiseDatabase(CruiseDatabasePath(program)), stations);
    }
    // The lines of an archive file without their CR LF. Only one CR is taken off a line, so a
    // stray second one stays for the checks to find, and only the empty piece after the last line
    // end is dropped: an empty line inside the file is kept.
    std::vector<std::string> Lines(const std::string& file) const {
        std::string text = home.Read("drives/x/chl/" + file);
        EXPECT_TRUE(text.ends_with("\r\n")) << file;
        std::vector<std::string> lines;
        for (std::string& line : SplitAt(text, '\n')) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    TempHome home;
    FakeHost host;
    // Declared last because it is built from host and home, and members are initialised in the
    // order of their declaration.
    Program program{host, home.Files()};
};

TEST_F(CruiseArchive, AWholeCruiseReachesTheArchiveFilesWhole) {
    std::size_t samples = 0;
    for (int n = 1; n <= kStations; ++n) {
        // Cast 21 is saved together with station 20 below.
        if (n == kSecondCastOf + 1) continue;
        // From 6 bottles (stations 19 and 38) to 24 (stations 18 and 37).
        const int bottles = 6 + n % 19;
        const std::string name = n % 9 == 0 ? "93.3 Estaci\xF3n\t" + std::to_string(n)  // Windows-1252
                                            : "93.3 " + std::to_string(n) + ".0";
        std::vector<CruiseStation> save = {Cast("0707SL", n, bottles, name)};
        if (n == kSkippedAt) {
            // The row keeps its bottle and depth and loses its readings and results, so it still
            // counts as a sample and must come out as a row.
            CruiseSampleRow& skipped = save[0].samples[2];
            skipped.rb.reset();
            skipped.ra.reset();
            skipped.chlaUgL.reset();
            skipped.phaeoUgL.reset();
            skipped.acidRatio.reset();
        }
        // Two rows now name one bottle; both must still reach the files.
        if (n == kReplicatesAt) save[0].samples[1].bottle = save[0].samples[0].bottle;
        if (n == kSecondCastOf) {
            CruiseStation second = Cast("0707SL", n + 1, 6, name);
            second.cast = 2;
            // Cast() moves the position with the number, so the first cast's position is put back:
            // same place, three hours later.
            second.latitude = save[0].latitude;
            second.longitude = save[0].longitude;
            // The rows run on from the first cast, 8 to 13 after its 7, while the bottles start
            // again at 1.
            for (CruiseSampleRow& r : second.samples) r.row += bottles;
            save.push_back(second);
        }
        // Only these casts are counted, 638 samples in all. The lab run and the other cruise are
        // left out, so the row counts below fail if either gets into a file.
        for (const CruiseStation& s : save) samples += s.samples.size();
        Save(save);
    }
    // A lab run of the fluorometer: no cast, no position, no time.
    CruiseStation lab = Cast("0707SL", 990, 4, "LAB standards");
    lab.latitude.reset();
    lab.longitude.reset();
    lab.utcTrip.clear();
    Save({lab});
    // Another cruise saved into the same database file.
    for (int n = 1; n <= 5; ++n) Save({Cast("0708NH", n, 12, "80.0 " + std::to_string(n) + "0.0")});

    ASSERT_TRUE(WriteArchiveFilesOfSave(program));
    EXPECT_TRUE(host.messages.empty());

    const std::vector<std::string> seabass = Lines("0707SL_pigments.sb");
    const auto p = CheckSeabass(seabass);
    EXPECT_EQ(SeabassProblems(p), "");
    ASSERT_EQ(p.rows.size(), samples);
    std::set<std::string> stations;
    std::set<std::pair<std::string, std::string>> castsOfSecond;
    std::size_t skipped = 0;
    for (const auto& row : p.rows) {
        stations.insert(row.at("station"));
        // Pairs of cast and bottle, since bottle numbers 1 to 6 occur in both casts.
        if (row.at("station") == "93.3_20.0") castsOfSecond.insert({row.at("cast"), row.at("bottle")});
        if (row.at("quality") == "5") {
            ++skipped;
            EXPECT_EQ(row.at("chl"), "-9999");
        }
        EXPECT_NE(row.at("bottle")[0], '0') << "a bottle number as a plain integer";
    }
    EXPECT_EQ(skipped, 1u);
    EXPECT_EQ(stations.size(), static_cast<std::size_t>(kStations - 1)) << "one station name a cast";
    EXPECT_TRUE(stations.count("93.3_Estacion_9"));
    EXPECT_FALSE(stations.count("LAB_standards"));
    EXPECT_FALSE(stations.count("80.0_10.0")) << "the other cruise";
    // Bottles 1 to 6 of station 20 twice, told apart by their casts.
    EXPECT_TRUE(castsOfSecond.count({"20", "1"}) && castsOfSecond.count({"21", "1"}));
    // 7 bottles of the first cast and 6 of the second make 13 different pairs; fewer would mean
    // that rows of the two casts cannot be told apart.
    EXPECT_EQ(castsOfSecond.size(), static_cast<std::size_t>(6 + kSecondCastOf % 19 + 6));

    const std::vector<std::string> odv = Lines("0707SL_odv.txt");
    std::size_t odvRows = 0;
    bool seenColumns = false;
    std::set<std::string> odvStations;
    for (const std::string& line : odv) {
        EXPECT_TRUE(IsUtf8(line)) << line;
        // The bytes are taken as unsigned because those of the UTF-8 ó are above 0x7F and would be
        // negative in a signed char, failing the comparison.
        for (const unsigned char c : line) EXPECT_TRUE(c >= 0x20 || c == '\t') << "a control byte: " << line;
        if (line.starts_with("//")) continue;
        // The first line that is not a comment holds the column names and is not counted as a row.
        if (!seenColumns) {
            seenColumns = true;
            continue;
        }
        ++odvRows;
        const std::vector<std::string> fields = SplitAt(line, '\t');
        ASSERT_EQ(fields.size(), 13u) << line;
        EXPECT_EQ(fields[0], "0707SL");
        odvStations.insert(fields[1]);
        EXPECT_FALSE(fields[3].empty() || fields[4].empty() || fields[5].empty())
            << "time and position: " << line;
    }
    EXPECT_EQ(odvRows, samples);
    // The suffix is the three-digit number the cast was saved under, not its count at the station:
    // the second is cast 021, not cast 2.
    EXPECT_TRUE(odvStations.count("93.3 20.0 cast 020") && odvStations.count("93.3 20.0 cast 021"));
    EXPECT_TRUE(odvStations.count("93.3 Estaci\xC3\xB3n 9"));
    // One more than in the SeaBASS file, as the two casts of station 20 have a name each.
    EXPECT_EQ(odvStations.size(), static_cast<std::size_t>(kStations));

    const std::string section = home.Read("drives/x/chl/0707SLsection.htm");
    EXPECT_EQ(section.find("LAB"), std::string::npos);
    EXPECT_EQ(section.find("80.0 10.0"), std::string::npos);
    // Station 44 is the last with a plain number in its name, 45 being a multiple of 9, so finding
    // it shows that the section reaches the end of the line.
    EXPECT_NE(section.find("93.3 44.0"), std::string::npos);
}

}  // namespace
}  // namespace tavo::test
