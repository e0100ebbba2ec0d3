// A USB serial adapter pulled in the middle of a reading step and plugged in again: the real
// port, the platform host's passes and the reading loop together. The device name is a link
// that the test points at a new pseudo-terminal, as udev gives the adapter its name back.

#include <gtest/gtest.h>
#include <QTest>

#include <stdlib.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/FluorometerReader.h"
#include "acquisition/ReadingLoop.h"
#include "app/AquireEvents.h"
#include "app/Windows.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "platform/PlatformHost.h"
#include "support/PseudoTerminal.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

using testing::PseudoTerminal;
using testing::QuietHost;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-adapter-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

class PulledAdapterTest : public ::testing::Test {
protected:
    ~PulledAdapterTest() override {
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    void SetUp() override {
        ASSERT_FALSE(m_folder.empty());
        m_program.configuration.lines = ConfigurationTemplate();
        AttachWindows(m_program);
        BuildAquireScreen(m_program.screens.frmAquire);
        InstallAquireHandlers(m_program.screens.frmAquire);
        AutoreadBox(m_program).checked = false;
        PlugIn();
        m_host.Attach(m_program);
        ASSERT_TRUE(OpenFluorometerPort(m_program));
        RunStep(m_program) = "Reading Begin Blank";
        ResetReadings(m_program);
        RunReadingLoop(m_program);
    }

    void PlugIn() {
        m_line = std::make_unique<PseudoTerminal>();
        ASSERT_TRUE(m_line->IsOpen());
        std::filesystem::remove(m_link);
        std::filesystem::create_symlink(m_line->Device(), m_link);
    }
    void Pull() {
        m_line.reset();
        std::filesystem::remove(m_link);
    }
    bool ReadCountReaches(int count) {
        return QTest::qWaitFor([&] { return m_program.reader.ReadCount >= count; }, 5000);
    }

    const std::filesystem::path m_folder = MakeFolder();
    // Named after the folder: the port's lock file takes the device's base name.
    const std::filesystem::path m_link = m_folder / (m_folder.filename().string() + "-tty");
    QuietHost m_host{PathMapper(m_folder, m_folder / "drives"), m_link.string()};
    Program m_program{m_host, TextFiles(PathMapper(m_folder, m_folder / "drives"))};
    std::unique_ptr<PseudoTerminal> m_line;
};

TEST_F(PulledAdapterTest, TheAnalystIsToldAndReadingGoesOnWhenTheAdapterIsBack) {
    m_line->Write("S1 RAW)= 0.5000\r\n");
    ASSERT_TRUE(ReadCountReaches(1));

    Pull();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_host.Asked().empty(); }, 5000));
    EXPECT_TRUE(m_host.Asked().front().starts_with("Fluorometer connection lost: "))
        << m_host.Asked().front();
    EXPECT_FALSE(m_host.SerialIsOpen());
    QTest::qWait(300);  // passes go on against the missing device without asking again
    EXPECT_EQ(m_host.Asked().size(), 1u);

    PlugIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_host.SerialIsOpen(); }, 5000));
    m_line->Write("S1 RAW)= 0.6000\r\n");
    ASSERT_TRUE(ReadCountReaches(1));  // counted afresh: the ring starts over after the gap
    EXPECT_EQ(m_program.reader.LastRawText, "0.600");
    EXPECT_EQ(m_host.Asked().size(), 1u);
}

}  // namespace
}  // namespace tavo
