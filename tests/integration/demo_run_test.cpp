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

TEST(DemoRun, RunsAWholeStationAndStopsTheSimulator) {
    QTemporaryDir folder;
    const fs::path home = fs::path(folder.path().toStdString()) / "tavo-demo";
    const fs::path output = fs::path(folder.path().toStdString()) / "output.txt";
    testing::DemoProcess demo(TAVO_PROGRAM_PATH, home, output, kReadingIntervalMs);
    ASSERT_TRUE(demo.Started());
    const testing::DemoEnd end = demo.Wait(kPatienceMs);
    ASSERT_TRUE(end.exited) << "tavo --demo did not end within " << kPatienceMs / 1000 << " s:\n"
                            << Text(output);
    EXPECT_EQ(end.code, 0) << Text(output);
    // Without a desktop session's runtime folder the demo brings its own, so Qt does not complain.
    EXPECT_EQ(Text(output).find("XDG_RUNTIME_DIR"), std::string::npos) << Text(output);

    // The result log holds one computed line per sample, bottles 07 to 10.
    const std::vector<std::string> results = Lines(home / "demo" / "backup" / "chl007.prn");
    ASSERT_EQ(results.size(), 6u) << "header, rule and four samples:\n" << Text(output);
    const std::vector<std::string> bottles = {"07", "08", "09", "10"};
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        std::istringstream fields(results[2 + i]);
        std::string tube, bottle;
        fields >> tube >> bottle;
        EXPECT_EQ(bottle, bottles[i]) << results[2 + i];
    }

    EXPECT_FALSE(demo.GroupAlive()) << "the simulator outlived the program";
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
