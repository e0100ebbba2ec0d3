// A station run on a real serial line: tavo-fluorosim on a pseudo-terminal, opened through
// QSerialPort with "9600,n,8,1", read by the program's own reader and sequence.

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTemporaryDir>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/MeasurementSequence.h"
#include "common/NumberOf.h"
#include "common/Text.h"
#include "main/BenchHands.h"
#include "model/AquireScreen.h"
#include "support/FluoroSimProcess.h"
#include "support/ProgramAtStation.h"

namespace tavo {
namespace {

using testing::FluoroSimProcess;
using testing::ProgramAtStation;
using testing::WaitUntil;

constexpr int kPatienceMs = 20000;
constexpr double kSettled = 0.005;  // a raw reading this close to the level has settled
constexpr const char* kSimulatorInterval = "50";

// The line settings of a terminal device as any program on the machine sees them; empty when
// the device cannot be opened (a port held exclusively, for a user other than root).
std::optional<termios> LineSettings(const std::string& device) {
    const int fd = open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    termios settings{};
    const bool read = tcgetattr(fd, &settings) == 0;
    close(fd);
    return read ? std::optional<termios>(settings) : std::nullopt;
}

class SerialRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        std::string error;
        // The simulator is ours: one that does not start or print its pseudo-terminal is a fault.
        ASSERT_TRUE(m_sim.Start(TAVO_FLUOROSIM_PATH, {"--interval", kSimulatorInterval}, error))
            << "the simulator did not start: " << error;
        m_station = std::make_unique<ProgramAtStation>(
            testing::StationSetup{m_home.path().toStdString(), m_sim.Device(), 10, 1});
        ASSERT_TRUE(m_station->Open(error)) << error;
    }

    Program& program() { return m_station->program; }
    std::string Step() { return RunStep(program()); }
    std::string Text(const char* name, int index = -1) {
        return program().screens.frmAquire.At(name, index).text;
    }
    double Raw() { return NumberOf(Text("txtStats", 1)); }
    const std::string& Cell(int row, int column) { return program().station.table.Cell(row, column); }

    bool WaitForStep(const std::string& step) {
        return WaitUntil([&] { return Step() == step; }, kPatienceMs);
    }
    // Sets the simulator's signal and waits until the reader shows it settled.
    bool SettleOn(const std::string& command, double level) {
        m_sim.Send(command);
        return WaitUntil([&] { return std::abs(Raw() - level) < kSettled; }, kPatienceMs);
    }
    // Waits for the save step, then saves by hand.
    void SaveAt(const std::string& step) {
        ASSERT_TRUE(WaitForStep(step)) << "waiting for \"" << step << "\", the step is \"" << Step() << "\"";
        PressAction(program());
    }

    QTemporaryDir m_home;
    FluoroSimProcess m_sim;
    std::unique_ptr<ProgramAtStation> m_station;
};

TEST_F(SerialRun, ReadingsOfTheSimulatorReachTheReader) {
    PressAction(program());  // "&Start" opens the port and reads the begin blank
    EXPECT_TRUE(m_station->host.SerialIsOpen());
    EXPECT_EQ(m_station->host.OpenedWith(), std::vector<std::string>{"9600,n,8,1"});
    // The simulator leaves its pseudo-terminal at the system's speed: 9600 8N1 is the port's doing.
    if (const auto line = LineSettings(m_sim.Device())) {
        EXPECT_EQ(cfgetispeed(&*line), speed_t(B9600));
        EXPECT_EQ(cfgetospeed(&*line), speed_t(B9600));
        EXPECT_EQ(line->c_cflag & CSIZE, tcflag_t(CS8));
        EXPECT_EQ(line->c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    }
    ASSERT_EQ(Step(), "Reading Begin Blank");
    ASSERT_TRUE(WaitUntil([&] { return program().reader.ReadCount >= 3; }, kPatienceMs));
    const std::string raw = Text("txtStats", 1);
    EXPECT_EQ(raw.size(), 5u) << raw;  // "#0.000" of the blank, about 0.005
    EXPECT_NEAR(NumberOf(raw), 0.005, 0.002);

    // A new cuvette in the instrument shows in the reader.
    EXPECT_TRUE(SettleOn("level 2.5", 2.5)) << "raw " << Text("txtStats", 1);
    EXPECT_EQ(program().reader.LastRawText, Text("txtStats", 1));
    EXPECT_TRUE(m_station->host.Asked().empty()) << m_station->host.Asked().front();
}

// A USB adapter named in configuration line 9 itself, without --serial: the program opens that
// device and reads it.
TEST(SerialDeviceInTheConfiguration, ADevicePathInLine9Opens) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    FluoroSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(TAVO_FLUOROSIM_PATH, {"--interval", kSimulatorInterval}, error)) << error;
    testing::StationSetup setup{home.path().toStdString(), "", 10, 1};
    setup.port = sim.Device();
    ProgramAtStation station(setup);
    ASSERT_TRUE(station.Open(error)) << error;
    PressAction(station.program);
    EXPECT_TRUE(station.host.SerialIsOpen()) << station.host.Asked().front();
    EXPECT_TRUE(WaitUntil([&] { return station.program.reader.ReadCount >= 2; }, kPatienceMs));
    EXPECT_TRUE(station.host.Asked().empty());
}

TEST_F(SerialRun, ManualRunSavesRbAndRa) {
    AutoreadBox(program()).checked = false;
    PressAction(program());
    ASSERT_EQ(Step(), "Reading Begin Blank");
    SaveAt("Save &Blank");
    ASSERT_EQ(Step(), "Load Copro 3-1");

    ASSERT_TRUE(SettleOn("phase copro-low", 1.530));
    PressAction(program());
    SaveAt("Save 3-1");
    ASSERT_TRUE(SettleOn("phase copro-high", 5.030));
    PressAction(program());
    SaveAt("Save 2-5");

    ASSERT_TRUE(SettleOn("level 3.0", 3.0));
    PressAction(program());  // the first sample's load step
    SaveAt("Save Rb");
    ASSERT_EQ(Step(), "Acidify");
    ASSERT_TRUE(SettleOn("acid 2.0", 1.5));
    PressAction(program());
    SaveAt("Save Ra");

    EXPECT_EQ(Step(), "What's Next");
    EXPECT_NEAR(NumberOf(Text("txtBlank", 0)), 0.005, 0.002);
    EXPECT_NEAR(NumberOf(Text("txtBlank", 6)), 1.530, 0.002);
    EXPECT_NEAR(NumberOf(Text("txtBlank", 8)), 5.030, 0.002);
    EXPECT_NEAR(NumberOf(Cell(1, 3)), 3.0, 0.002) << Cell(1, 3);
    EXPECT_NEAR(NumberOf(Cell(1, 4)), 1.5, 0.002) << Cell(1, 4);
    EXPECT_EQ(program().station.records.Field(5, 7), Cell(1, 3));
    EXPECT_EQ(program().station.records.Field(5, 8), Cell(1, 4));
    EXPECT_GE(m_station->host.Pauses(), 2);  // the saved Rb and Ra each stayed on screen

    const auto log = program().files.ReadLines(program().station.ReadingLog);
    ASSERT_TRUE(log.has_value());
    bool recordLogged = false;
    for (const std::string& line : *log) recordLogged = recordLogged || Contains(line, Cell(1, 4));
    EXPECT_TRUE(recordLogged) << "no line of " << program().station.ReadingLog << " holds the Ra";
}

TEST_F(SerialRun, AutoreadRunSavesEveryReadingAndDetectsTheAcid) {
    ASSERT_TRUE(AutoreadBox(program()).checked);
    BenchHands hands(300);  // the analyst's hands; the program saves by itself
    std::string pressed;
    std::string seen;
    qint64 seenSince = 0;
    const bool finished = WaitUntil(
        [&] {
            const std::string step = Step();
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            if (step != seen) {
                seen = step;
                seenSince = now;
            }
            if (now - seenSince > kPatienceMs) return true;  // stuck: give up at once
            for (const std::string& command : hands.Look({step, "3-1", "2-5", now})) m_sim.Send(command);
            if ((step == kStepStart || StartsWith(step, "Load")) && step != pressed) {
                pressed = step;
                PressAction(program());
            }
            return Step() == "What's Next";
        },
        kPatienceMs * 3);
    ASSERT_TRUE(finished && Step() == "What's Next") << "the run stopped at \"" << Step() << "\"";

    EXPECT_TRUE(m_station->host.Asked().empty()) << m_station->host.Asked().front();
    EXPECT_NEAR(NumberOf(Text("txtBlank", 0)), 0.005, 0.002);
    EXPECT_NEAR(NumberOf(Text("txtBlank", 6)), 1.530, 0.002);
    EXPECT_NEAR(NumberOf(Text("txtBlank", 8)), 5.030, 0.002);
    const double rb = NumberOf(Cell(1, 3));
    const double ra = NumberOf(Cell(1, 4));
    ASSERT_GT(ra, 0.1) << Cell(1, 4);
    EXPECT_NEAR(rb / ra, 2.0, 0.01) << "Rb " << Cell(1, 3) << ", Ra " << Cell(1, 4);
    EXPECT_FALSE(Cell(1, kColAcidR).empty());  // the acid ratio was computed
}

}  // namespace
}  // namespace tavo
