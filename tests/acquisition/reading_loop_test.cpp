#include <gtest/gtest.h>

#include "acquisition/FluorometerReader.h"
#include "acquisition/MeasurementSequence.h"
#include "acquisition/ReadingLoop.h"
#include "acquisition/run_fixture.h"
#include "config/PortSetting.h"
#include "model/AquireScreen.h"

namespace tavo {
namespace {

class ReadingLoopTest : public test::RunFixture {
protected:
    void StartReadingBlank() {
        host.portOpen = true;
        Step() = "Reading Begin Blank";
        RunReadingLoop(program);
    }
};

TEST_F(ReadingLoopTest, RestartsItsPerRunState) {
    SetConfig(33, "52.5");
    program.reader.ReadCount = 7;
    program.reader.RingIndex = 3;
    program.reader.RunningSd = 0.2;
    program.run.AwaitingRa = true;
    RunReadingLoop(program);
    EXPECT_TRUE(program.reader.loopRunning);
    EXPECT_EQ(program.reader.ReadCount, 0);
    EXPECT_EQ(program.reader.RingIndex, 0);
    EXPECT_EQ(program.reader.RunningSd, 0.0);
    EXPECT_FALSE(program.run.AwaitingRa);
    EXPECT_FLOAT_EQ(program.reader.OffscaleLimit, 52.5f);
}

TEST_F(ReadingLoopTest, TakesNoReadingWhileIdleModalPausedOrInAPass) {
    host.portOpen = true;
    host.incoming = test::RunFixture::ReadingText(0.5);
    RunPass(program);  // the loop was never started
    StartReadingBlank();
    ++program.modalDepth;
    RunPass(program);
    --program.modalDepth;
    program.run.paused = true;
    RunPass(program);
    program.run.paused = false;
    program.reader.passRunning = true;
    RunPass(program);
    program.reader.passRunning = false;
    EXPECT_EQ(program.reader.ReadCount, 0);
    RunPass(program);
    EXPECT_EQ(program.reader.ReadCount, 1);
    EXPECT_FALSE(program.reader.passRunning);
}

TEST_F(ReadingLoopTest, EndsAtTheTopOfAPassInStepStart) {
    StartReadingBlank();
    Step() = "&Start";
    host.incoming = test::RunFixture::ReadingText(0.5);
    RunPass(program);
    EXPECT_FALSE(program.reader.loopRunning);
    EXPECT_EQ(program.reader.LastRawText, "");
}

TEST_F(ReadingLoopTest, ShowsTheReadCounterOnEveryPass) {
    StartReadingBlank();
    Read(0.5, 2);
    Box("txtStats", 0).text.clear();
    RunPass(program);
    EXPECT_EQ(Box("txtStats", 0).text, "2");
}

TEST_F(ReadingLoopTest, OpensAClosedPortItselfWhenAReadingStepStarts) {
    Step() = "Read Blank";
    RunReadingLoop(program);
    RunPass(program);
    EXPECT_TRUE(host.portOpen);
    EXPECT_EQ(host.openedPorts, std::vector<std::string>{"/dev/ttyS0"});
    EXPECT_EQ(host.openedSettings, std::vector<std::string>{"9600,n,8,1"});
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReadingLoopTest, SaysOnceThatThePortIsNotTalkingAndKeepsTrying) {
    host.portFails = true;
    Step() = "Read Blank";
    RunReadingLoop(program);
    RunPass(program);
    RunPass(program);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Fluorometer not talking");
    EXPECT_EQ(host.messages[0].text,
              "CommPort1 (/dev/ttyS0) is not talking. No such device. Check the fluorometer, its cable and "
              "the port "
              "settings; "
              "reading starts by itself once the port answers.");
    EXPECT_EQ(host.openedPorts.size(), 2u);
    EXPECT_FALSE(host.quit);
    host.portFails = false;
    Read(0.5);
    EXPECT_EQ(program.reader.ReadCount, 1);
}

TEST_F(ReadingLoopTest, ToldOnceOfALostDeviceAndReadsOnWhenItIsBack) {
    StartReadingBlank();
    host.timerRunning = true;
    Read(0.5, 3);
    host.portOpen = false;  // the adapter is pulled
    host.portFails = true;
    RunPass(program);
    RunPass(program);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Fluorometer connection lost");
    EXPECT_EQ(host.messages[0].text,
              "CommPort1 (/dev/ttyS0) stopped talking: the fluorometer's serial connection is gone. "
              "Everything read so far is "
              "logged; reading goes on by itself once the connection is back.");
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(program.reader.ReadCount, 3);
    host.portFails = false;
    Read(0.5);
    EXPECT_EQ(program.reader.ReadCount, 1) << "readings from before the gap are not averaged on";
    host.portOpen = false;  // a second loss is told again
    RunPass(program);
    EXPECT_EQ(host.messages.size(), 2u);
}

// Wrong port, instrument off: an open port that sends nothing is said in the instructions, naming
// the device, once a step has waited more than five seconds for a reading; the step's own text comes
// back with the next one. Steps that wait for no reading say nothing.
TEST_F(ReadingLoopTest, AnOpenPortWithoutReadingsIsSaidInTheInstructions) {
    SetPortValue(program.configuration, "/dev/ttyUSB0");
    ASSERT_TRUE(OpenFluorometerPort(program));
    Step() = "Reading Begin Blank";
    RunReadingLoop(program);
    SetInstruction(program, "Reading initial blank");
    EXPECT_EQ(MsUntilSilenceNotice(program), 5001);
    host.now = AddSeconds(host.now, 5);
    RunPass(program);
    EXPECT_EQ(Instructions(program).text, "Reading initial blank");
    EXPECT_EQ(MsUntilSilenceNotice(program), 1);
    host.now = AddSeconds(host.now, 1);
    RunPass(program);
    EXPECT_EQ(Instructions(program).text,
              "No reading from /dev/ttyUSB0 for more than 5 seconds: is the fluorometer on and its cable in, "
              "and is this its port (configuration line 9)?");
    EXPECT_EQ(MsUntilSilenceNotice(program), -1) << "said once";
    EXPECT_TRUE(host.messages.empty()) << "no question stops the run";
    Read(0.5);
    EXPECT_EQ(Instructions(program).text, "Reading initial blank");

    Step() = "Load Next Sample";
    SetInstruction(program, "Load the next sample");
    host.now = AddSeconds(host.now, 60);
    RunPass(program);
    EXPECT_EQ(Instructions(program).text, "Load the next sample");
    EXPECT_EQ(MsUntilSilenceNotice(program), -1);
    Step() = "Acidify";
    RunPass(program);
    EXPECT_TRUE(Instructions(program).text.starts_with("No reading from /dev/ttyUSB0"))
        << "Acidify waits too";
}

// Every message about the port names the device it opened, whichever way line 9 names it.
TEST_F(ReadingLoopTest, PortMessagesNameTheDevice) {
    host.portFails = true;
    SetPortValue(program.configuration, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    EXPECT_FALSE(OpenFluorometerPort(program));
    EXPECT_EQ(host.openedPorts.back(), "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(
        host.messages[0].text,
        " /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0 is not talking, fix then restart.\n"
        "No such device.");
}

}  // namespace
}  // namespace tavo
