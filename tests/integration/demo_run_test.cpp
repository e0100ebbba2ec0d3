// `tavo --demo` as a new user starts it: the program in (offscreen) windows against the simulator,
// autoplay pressing the buttons through the whole station. It must end by itself with every
// sample computed, and leave no simulator behind.

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cruisedb/CruiseDatabase.h"
#include "main/DemoStation.h"
#include "output/QcFlag.h"
#include "support/DemoProcess.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

constexpr int kPatienceMs = 150000;
constexpr int kReadingIntervalMs = 50;

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const fs::path& path) {
    std::istringstream text(Text(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

// The result log holds one computed line per sample, bottles 07 to 12, with the pigments and acid
// ratios of a real cast: inside the QC band of their depth, but for the one sample planned a
// little outside it.
void ExpectEveryBottleAsPlanned(const fs::path& home, const fs::path& output) {
    const std::vector<std::string> results = Lines(home / "demo" / "backup" / "chl007.prn");
    const std::vector<DemoSample>& plan = DemoSamples();
    ASSERT_EQ(results.size(), 2 + plan.size()) << "header, rule and a line per sample:\n" << Text(output);
    int flagged = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        std::istringstream fields(results[2 + i]);
        std::string tube, bottle, qc;
        double depth = 0, filV = 0, exV = 0, rb = 0, ra = 0, chla = 0, phaeo = 0, acidRatio = 0;
        fields >> tube >> bottle >> depth >> filV >> exV >> rb >> ra >> chla >> phaeo >> acidRatio >> qc;
        SCOPED_TRACE(results[2 + i]);
        EXPECT_EQ(bottle, (i + 7 < 10 ? "0" : "") + std::to_string(i + 7));
        EXPECT_EQ(depth, plan[i].depth);
        EXPECT_NEAR(chla, plan[i].chla, 0.01);
        EXPECT_GT(phaeo, 0.0);
        EXPECT_NEAR(acidRatio, plan[i].acidRatio, 0.015);
        EXPECT_EQ(qc, QcFlag(plan[i].depth, plan[i].acidRatio));
        flagged += !qc.empty();
    }
    EXPECT_EQ(flagged, 1) << "one outlier among the samples";
}

TEST(DemoRun, RunsAWholeStationAndStopsTheSimulator) {
    QTemporaryDir folder;
    const fs::path home = fs::path(folder.path().toStdString()) / "tavo-demo";
    const fs::path output = fs::path(folder.path().toStdString()) / "output.txt";
    // The analyst's own cruise database, named in the environment: the demo leaves it alone.
    const fs::path analystsDatabase = fs::path(folder.path().toStdString()) / "real" / "0707SL.sqlite";
    testing::DemoProcess demo(TAVO_PROGRAM_PATH, home, output, kReadingIntervalMs, "1",
                              {"TAVO_CRUISE_DB=" + analystsDatabase.string()});
    ASSERT_TRUE(demo.Started());
    const testing::DemoEnd end = demo.Wait(kPatienceMs);
    ASSERT_TRUE(end.exited) << "tavo --demo did not end within " << kPatienceMs / 1000 << " s:\n"
                            << Text(output);
    EXPECT_EQ(end.code, 0) << Text(output);
    // Without a desktop session's runtime folder the demo brings its own, so Qt does not complain.
    EXPECT_EQ(Text(output).find("XDG_RUNTIME_DIR"), std::string::npos) << Text(output);
    ExpectEveryBottleAsPlanned(home, output);
    const std::vector<DemoSample>& plan = DemoSamples();

    // What's Next "Next Station" wrote the station back (the created file kept) and its reports,
    // recorded it in tavo.cfg and brought up station 008.
    const fs::path data = home / "demo" / "chl";
    const std::vector<std::string> station = Lines(data / "chl007");
    ASSERT_EQ(station.size(), 5 + plan.size()) << Text(output);
    EXPECT_EQ(station[5].substr(0, 4), "2  0") << station[5];
    EXPECT_NE(station[5].find("'1'"), std::string::npos) << station[5];
    EXPECT_EQ(Lines(data / "chl007Base").size(), 5 + plan.size());
    EXPECT_EQ(Lines(data / "chl007.prn").size(), 14 + plan.size());
    EXPECT_TRUE(fs::exists(data / "chl007.htm"));
    EXPECT_EQ(Lines(home / "tavo.cfg")[21].substr(0, 3), "007");
    EXPECT_TRUE(fs::exists(home / "tavo.007"));
    EXPECT_NE(Text(output).find("the next one is on the screen"), std::string::npos) << Text(output);

    // The cruise database in the demo's folder holds the station before and this one, each with
    // its position, and the cruise section stands them along the track.
    EXPECT_FALSE(fs::exists(analystsDatabase));
    std::string why;
    const std::vector<CruiseSample> samples =
        ReadCruiseSamples(home / "cruises" / "0707SL.sqlite", "0707SL", &why);
    ASSERT_EQ(samples.size(), 12u) << why;
    EXPECT_EQ(samples.front().procNumber, "006");
    EXPECT_EQ(samples.back().procNumber, "007");
    EXPECT_TRUE(samples.back().latitude && samples.back().longitude);
    EXPECT_NE(Text(data / "0707SLsection.htm").find("Distance along the track (km)"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "0707SL_pigments.sb"));
    EXPECT_TRUE(fs::exists(data / "0707SL_odv.txt"));

    EXPECT_FALSE(demo.GroupAlive()) << "the simulator outlived the program";
}

// Played by Enter and Space as an analyst plays it, Space at "Acidify" before the acid is in: the
// hands follow the step, so no sample is read without its acid or in another's row.
TEST(DemoRun, KeyPressesGiveEveryBottleItsChla) {
    QTemporaryDir folder;
    const fs::path home = fs::path(folder.path().toStdString()) / "tavo-demo";
    const fs::path output = fs::path(folder.path().toStdString()) / "output.txt";
    testing::DemoProcess demo(TAVO_PROGRAM_PATH, home, output, kReadingIntervalMs, "keys");
    ASSERT_TRUE(demo.Started());
    const testing::DemoEnd end = demo.Wait(kPatienceMs);
    ASSERT_TRUE(end.exited) << Text(output);
    EXPECT_EQ(end.code, 0) << Text(output);
    ExpectEveryBottleAsPlanned(home, output);
    EXPECT_EQ(Text(output).find("Ra > Rb"), std::string::npos) << Text(output);
}

// The demo's CAL run: the simulator reads a dilution series with a known F and tau; at the end the
// calibration window computes them back, within the simulator's noise, and accepts them into
// tavo.cfg after its history copy, so the next station's boxes and calculation take them.
TEST(DemoRun, ItsCalRunFindsBackFAndTauAndAcceptsThem) {
    QTemporaryDir folder;
    const fs::path home = fs::path(folder.path().toStdString()) / "tavo-demo";
    const fs::path output = fs::path(folder.path().toStdString()) / "output.txt";
    testing::DemoProcess demo(TAVO_PROGRAM_PATH, home, output, kReadingIntervalMs, "1",
                              {"TAVO_DEMO_STATION=calibration"});
    ASSERT_TRUE(demo.Started());
    const testing::DemoEnd end = demo.Wait(kPatienceMs);
    ASSERT_TRUE(end.exited) << Text(output);
    EXPECT_EQ(end.code, 0) << Text(output);
    const std::vector<std::string> cfg = Lines(home / "tavo.cfg");
    ASSERT_GT(cfg.size(), 8u) << Text(output);
    EXPECT_NEAR(std::stod(cfg[7]), kDemoCalibrationF / 1000, kDemoCalibrationF / 1000 * 0.005) << cfg[7];
    EXPECT_NEAR(std::stod(cfg[8]), kDemoCalibrationTau, kDemoCalibrationTau * 0.005) << cfg[8];
    EXPECT_NE(cfg[7].find("07 - Machine Factor"), std::string::npos) << cfg[7];
    // The history copy holds tavo.cfg as it was before: the template's F and tau.
    const std::string history = Text(home / "tavo.990");
    EXPECT_NE(history.find("0.00987"), std::string::npos);
    EXPECT_TRUE(fs::exists(home / "demo" / "chl" / "chl990cal.htm"));
    EXPECT_NE(Text(output).find("Accepted: tavo.cfg F = "), std::string::npos) << Text(output);
}

bool WaitForFile(const fs::path& path, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!fs::exists(path)) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    return true;
}

// Ctrl-C or a kill while the station runs ends the demo as its windows would; the next demo in
// the same folder starts afresh.
TEST(DemoRun, EndsOnTermWhileReadingAndStartsAgain) {
    QTemporaryDir folder;
    const fs::path home = fs::path(folder.path().toStdString()) / "tavo-demo";
    const fs::path output = fs::path(folder.path().toStdString()) / "output.txt";
    const fs::path readingLog = home / "demo" / "chl" / "chl007.csv";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        testing::DemoProcess demo(TAVO_PROGRAM_PATH, home, output, kReadingIntervalMs);
        ASSERT_TRUE(demo.Started());
        ASSERT_TRUE(WaitForFile(readingLog, kPatienceMs)) << "the demo never started reading:\n"
                                                          << Text(output);
        demo.Signal(SIGTERM);
        const testing::DemoEnd end = demo.Wait(kPatienceMs);
        ASSERT_TRUE(end.exited) << Text(output);
        EXPECT_EQ(end.code, 128 + SIGTERM) << Text(output);
        EXPECT_FALSE(demo.GroupAlive()) << "the simulator outlived the program";
        fs::remove(readingLog);  // so the next run is seen reading by its own log
    }
}

}  // namespace
}  // namespace tavo
