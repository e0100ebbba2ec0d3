// The log timer on the real event loop: the action starts it on every press, and a press must
// not put the next line off.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Program.h"
#include "config/ConfigurationTemplate.h"
#include "platform/PlatformHost.h"
#include "screen/AquireEvents.h"
#include "screen/AquireScreen.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

using testing::QuietHost;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-logtimer-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

TEST(LogTimer, PressesFasterThanTheIntervalDoNotHoldTheLinesBack) {
    const std::filesystem::path folder = MakeFolder();
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directories(folder / "drives/x");
    {
        QuietHost host{PathMapper(folder, folder / "drives"), ""};
        Program program{host, TextFiles(PathMapper(folder, folder / "drives"))};
        program.configuration.lines = ConfigurationTemplate();
        BuildAquireScreen(program.screens.frmAquire);
        InstallAquireHandlers(program.screens.frmAquire);
        program.station.ProcNumber = "007";
        program.station.ReadingLog = "X:\\chl007.csv";
        program.station.ReadingLogBackup = "X:\\chl007.tmp";
        host.Attach(program);
        // Presses every 50 ms for a second with a 200 ms interval: a timer that restarted on
        // every press would never tick.
        for (int press = 0; press < 20; ++press) {
            host.StartLogTimer(200);
            QTest::qWait(50);
        }
        host.StopLogTimer();
    }
    std::ifstream log(folder / "drives/x/chl007.csv", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(folder);
    EXPECT_NE(text.find("007,"), std::string::npos);
}

}  // namespace
}  // namespace tavo
