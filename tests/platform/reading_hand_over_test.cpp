// A reading reaches the reader the moment its value is complete, whether the instrument ends its
// line after the value or starts the next line with the break: the real port on a
// pseudo-terminal, the platform host's passes and the reading loop. The quiet time that a broken
// line waits for is set to an hour here, so a reading that waited for it would never come.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/FluorometerReader.h"
#include "acquisition/ReadingLoop.h"
#include "app/AquireEvents.h"
#include "app/Windows.h"
#include "config/ConfigurationTemplate.h"
#include "model/AquireScreen.h"
#include "model/Program.h"
#include "support/PseudoTerminal.h"
#include "support/QuietHost.h"

namespace tavo {
namespace {

using testing::PseudoTerminal;
using testing::QuietHost;

constexpr long long kHourMs = 3600 * 1000;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavo-handover-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

class ReadingHandOver : public ::testing::Test {
protected:
    ~ReadingHandOver() override {
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    void SetUp() override {
        ASSERT_FALSE(m_folder.empty());
        ASSERT_TRUE(m_line.IsOpen());
        m_program.configuration.lines = ConfigurationTemplate();
        AttachWindows(m_program);
        BuildAquireScreen(m_program.screens.frmAquire);
        InstallAquireHandlers(m_program.screens.frmAquire);
        AutoreadBox(m_program).checked = false;
        m_host.Attach(m_program);
        ASSERT_TRUE(OpenFluorometerPort(m_program));
        RunStep(m_program) = "Reading Begin Blank";
        ResetReadings(m_program);
        RunReadingLoop(m_program);
    }

    bool Reads(int count) {
        return QTest::qWaitFor([&] { return m_program.reader.ReadCount >= count; }, 5000);
    }

    const std::filesystem::path m_folder = MakeFolder();
    PseudoTerminal m_line;
    QuietHost m_host{PathMapper(m_folder, m_folder / "drives"), m_line.Device(), kHourMs};
    Program m_program{m_host, TextFiles(PathMapper(m_folder, m_folder / "drives"))};
};

TEST_F(ReadingHandOver, EachReadingArrivesWithoutWaitingForTheNextLine) {
    const struct {
        const char* form;
        std::vector<const char*> writes;  // what the instrument sends, one write each
        std::vector<const char*> raw;     // the raw reading shown after each
        const char* output;               // the instrument's output box at the end
    } cases[] = {
        {"line break first", {"\r\nRAW) =  1.234", "\r\nRAW) =  1.235"}, {"1.234", "1.235"}, "RAW) =  1.235"},
        {"line break last", {"RAW) =  2.234\r\n", "RAW) =  2.235\r\n"}, {"2.234", "2.235"}, "RAW) =  2.235"},
        {"break first, value in pieces",
         {"\r\nRAW) =  3.2", "34", "\r\nRAW", ") =  3.235"},
         {"", "3.234", "", "3.235"},
         "RAW) =  3.235"},
        {"break last, line end late",
         {"RAW) =  4.234", "\r\n", "RAW) =  4.235", "\r\n"},
         {"4.234", "", "4.235", ""},
         "RAW) =  4.235"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        ResetReadings(m_program);
        int counted = 0;
        for (std::size_t i = 0; i < c.writes.size(); ++i) {
            ASSERT_TRUE(m_line.Write(c.writes[i]));
            if (*c.raw[i] == '\0') continue;  // not a whole value yet: nothing to wait for
            ASSERT_TRUE(Reads(++counted)) << "write " << i << " never reached the reader";
            EXPECT_EQ(m_program.reader.LastRawText, c.raw[i]);
        }
        EXPECT_EQ(m_program.screens.frmAquire.At("Text1").text, c.output);
    }
}

}  // namespace
}  // namespace tavo
