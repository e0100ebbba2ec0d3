// The demo's program home: what `tavo --demo` lays out, loaded by the program as an analyst
// would, and the folders it refuses to empty.

#include <gtest/gtest.h>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Windows.h"
#include "cruisedb/CruiseDatabase.h"
#include "main/DemoHome.h"
#include "model/AquireScreen.h"
#include "support/ProgramAtStation.h"
#include "support/PseudoTerminal.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DemoHome : public ::testing::Test {
protected:
    fs::path Home() const { return fs::path(m_folder.path().toStdString()) / "tavo-demo"; }
    QTemporaryDir m_folder;
};

TEST_F(DemoHome, HoldsTheNextStationAsTheCreationFormWritesItWithTheDepthsOfTheCast) {
    std::string error;
    ASSERT_TRUE(BuildDemoHome(Home(), error)) << error;
    EXPECT_EQ(Bytes(Home() / "demo" / "chl" / "chl007"),
              "93.3 30.0\r\nKALDER\r\n0.0 0.0 0.0 0.0\r\n0.0 0.0 0.0 0.0\r\n007   6 0.00987 2.011\r\n"
              "2 07  100  138 8 \r\n2 08   75  138 8 \r\n2 09   50  138 8 \r\n2 10   30  138 8 \r\n"
              "2 11   10  138 8 \r\n2 12    2  138 8 \r\n");
    const std::string cfg = Bytes(Home() / "tavo.cfg");
    EXPECT_NE(cfg.find("\r\nc:\\tavo\\demo\\chl\\                  03 - data output path\r\n"),
              std::string::npos);
    EXPECT_NE(cfg.find("\r\n006                                21 - Proc #"), std::string::npos);
}

TEST_F(DemoHome, LoadsInTheProgramWithItsCtdFilesAndLoggedStandards) {
    std::string error;
    ASSERT_TRUE(BuildDemoHome(Home(), error)) << error;
    testing::PseudoTerminal line;  // the login opens the port
    ASSERT_TRUE(line.IsOpen());
    testing::QuietHost host(testing::HomeMapper(Home()), line.Device());
    Program program(host, TextFiles(testing::HomeMapper(Home())));
    AttachWindows(program);
    ASSERT_TRUE(testing::ComeToStation(program, error)) << error;
    EXPECT_TRUE(host.Asked().empty()) << host.Asked().front();
    EXPECT_EQ(program.station.ProcNumber, "007");
    EXPECT_EQ(program.station.SampleCount, 6);
    EXPECT_EQ(program.station.table.Cell(1, kColDepth), "100");
    EXPECT_EQ(StaInfo(program, 1).text, "093.3 030.0");  // from the CTD header
    EXPECT_EQ(program.station.CastType, "ROS");
    EXPECT_EQ(StaInfo(program, 9).text, "7/10/2007");  // last bottle mark plus one hour
    EXPECT_EQ(StaInfo(program, 10).text, "3:05:33 PM");
    EXPECT_EQ(StaInfo(program, 11).text, "0.0051");
    EXPECT_EQ(StaInfo(program, 12).text, "1.5304");
    EXPECT_EQ(StaInfo(program, 13).text, "5.0299");
}

TEST_F(DemoHome, PlacesItsStationAndTheOneBeforeAlongTheTrack) {
    std::string error;
    ASSERT_TRUE(BuildDemoHome(Home(), error)) << error;
    const std::string header = Bytes(Home() / "demo" / "CTD" / "0707007.hdr");
    EXPECT_NE(header.find("\r\n* NMEA Latitude = 32 54.70 N\r\n* NMEA Longitude = 117 23.60 W\r\n"),
              std::string::npos)
        << header;
    std::string why;
    const std::vector<CruiseSample> before =
        ReadCruiseSamples(Home() / "cruises" / "0707SL.sqlite", "0707SL", &why);
    ASSERT_EQ(before.size(), 6u) << why;
    EXPECT_EQ(before[0].procNumber, "006");
    EXPECT_EQ(before[0].line + " " + before[0].station, "093.3 028.0");
    ASSERT_TRUE(before[0].latitude && before[0].longitude);
    EXPECT_NEAR(*before[0].latitude, 32.955, 1e-9);
}

TEST_F(DemoHome, StartsAfreshOverAnEarlierDemo) {
    std::string error;
    ASSERT_TRUE(BuildDemoHome(Home(), error)) << error;
    std::ofstream(Home() / "demo" / "chl" / "chl007.csv") << "an earlier run\r\n";
    ASSERT_TRUE(BuildDemoHome(Home(), error)) << error;
    EXPECT_FALSE(fs::exists(Home() / "demo" / "chl" / "chl007.csv"));
    EXPECT_TRUE(fs::exists(Home() / "demo" / "chl" / "chl007"));
}

TEST_F(DemoHome, OneDemoAtATimeInAFolder) {
    std::string error;
    auto first = LockDemoHome(Home(), error);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(BuildDemoHome(Home(), error)) << error;  // the lock outlives the emptying
    EXPECT_FALSE(LockDemoHome(Home(), error));
    EXPECT_NE(error.find("Another demo is running in " + Home().string()), std::string::npos) << error;
    first.reset();
    EXPECT_TRUE(LockDemoHome(Home(), error)) << error;
}

TEST_F(DemoHome, ADemoThatDiedLeavesTheFolderFree) {
    std::string error;
    ASSERT_TRUE(LockDemoHome(Home(), error)) << error;  // makes the folder, then lets it go
    const pid_t child = fork();
    if (child == 0) {  // a demo killed while it ran: its lock file stays behind
        QLockFile lock(QString::fromStdString((Home() / ".tavo-demo.lock").string()));
        _exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(Home() / ".tavo-demo.lock"));
    EXPECT_TRUE(LockDemoHome(Home(), error)) << error;
}

TEST_F(DemoHome, NeverEmptiesAFolderOfTheAnalyst) {
    fs::create_directories(Home());
    std::ofstream(Home() / "tavo.cfg") << "the analyst's own\r\n";
    std::string error;
    EXPECT_FALSE(BuildDemoHome(Home(), error));
    EXPECT_NE(error.find(Home().string()), std::string::npos) << error;
    EXPECT_EQ(Bytes(Home() / "tavo.cfg"), "the analyst's own\r\n");

    EXPECT_FALSE(LockDemoHome(Home(), error));
    EXPECT_FALSE(fs::exists(Home() / ".tavo-demo.lock"));
    EXPECT_FALSE(BuildDemoHome("/", error));
}

TEST_F(DemoHome, IsNeverTheRealProgramHomeEvenWhenEmpty) {
    const fs::path real = fs::path(m_folder.path().toStdString()) / "real-home";
    fs::create_directories(real / "inside");
    const char* before = std::getenv("TAVO_HOME");
    const std::string saved = before ? before : "";
    setenv("TAVO_HOME", real.c_str(), 1);
    std::string error;
    EXPECT_FALSE(BuildDemoHome(real, error));
    EXPECT_FALSE(BuildDemoHome(real.parent_path(), error));  // it holds the real home
    EXPECT_TRUE(fs::exists(real / "inside"));
    if (before)
        setenv("TAVO_HOME", saved.c_str(), 1);
    else
        unsetenv("TAVO_HOME");
}

}  // namespace
}  // namespace tavo
