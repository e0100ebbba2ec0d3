/*
 * Checks how the port line of the configuration is read, as a number or as a device path, and how
 * a new value is put into it. Every case starts from the template with only that line replaced, so
 * the other lines play no part.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/ConfigurationTemplate.h"
#include "config/PortSetting.h"

namespace tavo {
namespace {

Configuration WithLine9(const std::string& line) {
    Configuration configuration;
    configuration.lines = ConfigurationTemplate();
    configuration.lines[kPortLine] = line;
    return configuration;
}

TEST(PortSetting, ANumberNamesATtySAndAPathNamesItselfWhole) {
    const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
    const struct {
        std::string line;
        int number;
        std::string device;
    } cases[] = {
        {ConfigurationTemplate()[kPortLine], 1, "/dev/ttyS0"},
        {"3.4                                09 - Comport", 3, "/dev/ttyS2"},
        {"  /dev/ttyUSB0                     09 - Comport", 0, "/dev/ttyUSB0"},
        {byId + " 09 - Comport", 0, byId},  // longer than any width: read up to its blank
        {byId, 0, byId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Configuration configuration = WithLine9(c.line);
        // A number n names /dev/ttyS(n-1): "3.4" is read as 3 and gives /dev/ttyS2. For a path the
        // number is 0.
        EXPECT_EQ(PortNumber(configuration), c.number);
        EXPECT_EQ(PortDevice(configuration), c.device);
    }
}

// Writing over a long path must not leave its tail behind in the line.
TEST(PortSetting, AValueWrittenOverALongPathKeepsOnlyTheComment) {
    const std::string byId = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
    Configuration configuration = WithLine9(ConfigurationTemplate()[kPortLine]);
    SetPortValue(configuration, byId);
    // The path has 60 characters and runs past the comment's column, so the comment moves behind
    // it after one blank.
    EXPECT_EQ(configuration.lines[kPortLine], byId + " 09 - Comport");
    SetPortValue(configuration, "/dev/ttyUSB1");
    // 12 characters and 23 blanks make 35, which brings the comment back to character 36.
    EXPECT_EQ(configuration.lines[kPortLine], "/dev/ttyUSB1" + std::string(23, ' ') + "09 - Comport");
    SetPortValue(configuration, byId);
    SetPortValue(configuration, "2");
    EXPECT_EQ(configuration.lines[kPortLine], "2" + std::string(34, ' ') + "09 - Comport");
    EXPECT_EQ(PortDevice(configuration), "/dev/ttyS1");
}

}  // namespace
}  // namespace tavo
