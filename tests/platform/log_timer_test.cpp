// The log timer on the real event loop: the action starts it on every press, and a press must
// not put the next line off.

#include <gtest/gtest.h>
#include <QTest>

#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AquireEvents.h"
#include "app/Windows.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "platform/PlatformHost.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

using testing::QuietHost;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-logtimer-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

class LogTimer : public ::testing::Test {
protected:
    LogTimer() {
        std::filesystem::create_directories(m_folder / "drives/x");
        m_program.configuration.lines = ConfigurationTemplate();
        AttachWindows(m_program);
        BuildAquireScreen(m_program.screens.frmAquire);
        InstallAquireHandlers(m_program.screens.frmAquire);
        m_program.station.ProcNumber = "007";
        m_program.station.ReadingLog = "X:\\chl007.csv";
        m_program.station.ReadingLogBackup = "X:\\chl007.tmp";
        m_host.Attach(m_program);
    }
    ~LogTimer() override {
        m_host.StopLogTimer();
        std::filesystem::remove_all(m_folder);
    }

    std::string Log() const {
        std::ifstream log(m_folder / "drives/x/chl007.csv", std::ios::binary);
        return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    }

    const std::filesystem::path m_folder = MakeFolder();
    QuietHost m_host{PathMapper(m_folder, m_folder / "drives"), "/dev/null/no-port"};  // none is read
    Program m_program{m_host, TextFiles(PathMapper(m_folder, m_folder / "drives"))};
};

TEST_F(LogTimer, PressesFasterThanTheIntervalDoNotHoldTheLinesBack) {
    // Presses every 50 ms for a second with a 200 ms interval: a timer that restarted on
    // every press would never tick.
    for (int press = 0; press < 20; ++press) {
        m_host.StartLogTimer(200);
        QTest::qWait(50);
    }
    EXPECT_NE(Log().find("007,"), std::string::npos);
}

TEST_F(LogTimer, NoLineIsWrittenWhileAQuestionIsOpen) {
    ++m_program.modalDepth;  // a failed write's retry question, say
    m_host.StartLogTimer(50);
    QTest::qWait(400);
    EXPECT_EQ(Log().find("007,"), std::string::npos) << "a tick would stack a second question";
    --m_program.modalDepth;
    EXPECT_TRUE(QTest::qWaitFor([&] { return Log().find("007,") != std::string::npos; }, 5000));
}

}  // namespace
}  // namespace tavo
