// The platform host's passes of the reading loop sleep while there is nothing to do: they follow
// a reading for as long as they change something, keep trying a closed port, and then stop until
// the next reading or event. The real port on a pseudo-terminal, the host's timers and the loop.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/FluorometerReader.h"
#include "acquisition/ReadingLoop.h"
#include "app/AquireEvents.h"
#include "app/Windows.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "model/RunSteps.h"
#include "support/PseudoTerminal.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

using testing::PseudoTerminal;
using testing::QuietHost;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-idle-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

class IdlePasses : public ::testing::Test {
protected:
    ~IdlePasses() override {
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    void SetUp() override {
        ASSERT_FALSE(m_folder.empty());
        ASSERT_TRUE(m_line->IsOpen());
        m_program.configuration.lines = ConfigurationTemplate();
        AttachWindows(m_program);
        BuildAquireScreen(m_program.screens.frmAquire);
        InstallAquireHandlers(m_program.screens.frmAquire);
        m_host.Attach(m_program);
        ASSERT_TRUE(OpenFluorometerPort(m_program));
    }
    void StartReading(std::string_view step, bool autoread) {
        AutoreadBox(m_program).checked = autoread;
        RunStep(m_program) = std::string(step);
        ResetReadings(m_program);
        RunReadingLoop(m_program);
    }
    // No pass before the one that would say the port is silent.
    bool Settled() {
        return QTest::qWaitFor([&] { return m_host.NextPassInMs() < 0 || m_host.NextPassInMs() > 1000; },
                               5000);
    }
    std::string Instructions() { return m_program.screens.frmAquire.At("Text4", 0).text; }

    const std::filesystem::path m_folder = MakeFolder();
    std::unique_ptr<PseudoTerminal> m_line = std::make_unique<PseudoTerminal>();
    QuietHost m_host{PathMapper(m_folder, m_folder / "drives"), m_line->Device()};
    Program m_program{m_host, TextFiles(PathMapper(m_folder, m_folder / "drives"))};
};

TEST_F(IdlePasses, AfterAReadingThePassesStopUntilTheNextOne) {
    StartReading("Reading Begin Blank", true);
    for (int reading = 1; reading <= 3; ++reading) {
        ASSERT_TRUE(m_line->Write("RAW) =  0.005\r\n"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_program.reader.ReadCount == reading; }, 5000));
        EXPECT_TRUE(Settled()) << "reading " << reading;
    }
}

TEST_F(IdlePasses, PassesCarryAStepOnWithoutAnotherReading) {
    // The acid is in: the deviation jumped and the signal fell below Rb. One reading, and the
    // passes that follow it move the step from "Acidify" through "Acidified" to "Reading Ra".
    m_program.run.RunMode = "SAMPLE";
    m_program.station.SampleCount = 3;
    m_program.station.CurrentRow = 2;
    m_program.run.SavedRb = 5.0f;
    m_program.run.AwaitingRa = true;
    StartReading(kStepAcidify, true);
    m_program.run.AwaitingRa = true;
    m_program.screens.frmAquire.At("txtStats", 2).text = "0.5000";
    ASSERT_TRUE(m_line->Write("RAW) =  1.000\r\n"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return RunStep(m_program) == kStepReadingRa; }, 5000))
        << RunStep(m_program);
    EXPECT_TRUE(Settled());
}

// Wrong port, instrument off: the port opens but nothing comes. The instructions say so within
// seconds, naming the device, and go back to the step's own once readings come; no question stops
// the run meanwhile, and the passes sleep again.
TEST_F(IdlePasses, AnOpenPortThatSendsNothingIsSaidNamingTheDevice) {
    StartReading("Reading Begin Blank", true);
    m_host.EventHandled();  // the press that started the step
    const std::string own = Instructions();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Instructions().starts_with("No reading from"); },
                                static_cast<int>(kSilentPortMs) + 3000))
        << Instructions();
    EXPECT_EQ(Instructions(), "No reading from CommPort1 (" + m_line->Device() +
                                  ") for more than 5 seconds: is the fluorometer on and its cable in, and is "
                                  "this its port (configuration line 9)?");
    EXPECT_TRUE(m_host.Asked().empty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_host.PassesScheduled(); }, 5000))
        << "the notice is shown once";
    ASSERT_TRUE(m_line->Write("RAW) =  0.005\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_program.reader.ReadCount == 1; }, 5000));
    EXPECT_EQ(Instructions(), own);
}

TEST_F(IdlePasses, AClosedPortIsTriedAgainUntilItAnswers) {
    StartReading("Reading Begin Blank", false);
    m_line.reset();  // the fluorometer's line goes away
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_host.Asked().empty(); }, 5000));
    EXPECT_FALSE(m_host.SerialIsOpen());
    EXPECT_TRUE(m_host.PassesScheduled()) << "nobody else would open the port again";
}

}  // namespace
}  // namespace tavo
