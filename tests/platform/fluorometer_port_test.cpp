// The fluorometer port on a pseudo-terminal: whole lines only, and a line that goes away.

#include <gtest/gtest.h>
#include <QTest>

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

TEST(FluorometerPort, AMissingDeviceSaysWhy) {
    FluorometerPort port;
    std::string error;
    EXPECT_FALSE(port.Open("/dev/no-such-fluorometer", *ParseSerialSettings("9600,n,8,1"), error));
    EXPECT_NE(error.find("/dev/no-such-fluorometer"), std::string::npos) << error;
    EXPECT_FALSE(port.IsOpen());
}

}  // namespace
}  // namespace tavo
