// The fluorometer port on a pseudo-terminal: whole lines only, and a line that goes away.

#include <gtest/gtest.h>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/FluorometerPort.h"
#include "support/PseudoTerminal.h"

namespace tavo {
namespace {

using testing::PseudoTerminal;

class FluorometerPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_line->IsOpen());
        std::string error;
        ASSERT_TRUE(m_port.Open(m_line->Device(), *ParseSerialSettings("9600,n,8,1"), error)) << error;
        m_port.onText = [this] { ++m_announced; };
        m_port.onLost = [this] { ++m_lost; };
    }

    std::unique_ptr<PseudoTerminal> m_line = std::make_unique<PseudoTerminal>();
    FluorometerPort m_port;
    int m_announced = 0;
    int m_lost = 0;
};

TEST_F(FluorometerPortTest, AReadingSplitAcrossTwoWritesIsReadWhole) {
    m_line->Write("RAW) =  1.2");
    QTest::qWait(30);
    EXPECT_EQ(m_port.BytesWaiting(), 0) << "half a reading is not handed over";
    m_line->Write("34\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_announced > 0; }, 2000));
    EXPECT_EQ(m_port.BytesWaiting(), 13);
    EXPECT_EQ(m_port.ReadAll(), "RAW) =  1.234");
    m_line->Write("RAW) =  1.240\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_port.BytesWaiting() > 0; }, 2000));
    EXPECT_EQ(m_port.ReadAll(), "\r\nRAW) =  1.240");
}

TEST_F(FluorometerPortTest, ABrokenLineArrivesAfterAQuietSpell) {
    m_line->Write("\r\nRAW) = 0.5");  // short of the seven characters the reader takes
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_announced > 0; }, 2000));
    EXPECT_EQ(m_port.ReadAll(), "\r\nRAW) = 0.5");
}

TEST_F(FluorometerPortTest, ADeviceThatGoesAwayClosesThePort) {
    m_line.reset();  // the adapter is pulled
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_lost > 0; }, 2000));
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(m_port.BytesWaiting(), 0);
    EXPECT_EQ(m_port.ReadAll(), "");
}

// What the analyst is told to do: each reason names what stands in the way.
TEST(FluorometerPort, ADeviceThatDoesNotOpenSaysWhatToDo) {
    const SerialSettings settings = *ParseSerialSettings("9600,n,8,1");
    std::string error;
    FluorometerPort port;
    EXPECT_FALSE(port.Open("/dev/no-such-fluorometer", settings, error));
    EXPECT_NE(error.find("no such device"), std::string::npos) << error;
    EXPECT_FALSE(port.IsOpen());

    PseudoTerminal line;
    ASSERT_TRUE(line.IsOpen());
    FluorometerPort holder;
    ASSERT_TRUE(holder.Open(line.Device(), settings, error)) << error;
    error.clear();
    EXPECT_FALSE(port.Open(line.Device(), settings, error));
    EXPECT_NE(error.find("in use by another program"), std::string::npos) << error;
    holder.Close();

    if (geteuid() == 0) GTEST_SKIP() << "root may open any device";
    ASSERT_EQ(chmod(line.Device().c_str(), 0), 0);
    error.clear();
    EXPECT_FALSE(port.Open(line.Device(), settings, error));
    EXPECT_NE(error.find("permission denied: this user may not use " + line.Device() + "; join the group "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("then log out and in again"), std::string::npos) << error;
}

}  // namespace
}  // namespace tavo
