#include <gtest/gtest.h>

#include "platform/SerialSettings.h"

namespace tavo {
namespace {

TEST(SerialSettings, ReadsBaudParityDataAndStopBits) {
    struct Case {
        const char* text;
        int baud;
        char parity;
        int dataBits;
        double stopBits;
    };
    const Case cases[] = {
        {"9600,n,8,1", 9600, 'n', 8, 1},
        {"19200,E,7,2", 19200, 'e', 7, 2},
        {" 4800 , o , 7 , 1.5 ", 4800, 'o', 7, 1.5},
        {"1200,m,5,1", 1200, 'm', 5, 1},
        {"2400,s,6,1", 2400, 's', 6, 1},
    };
    for (const Case& c : cases) {
        const auto settings = ParseSerialSettings(c.text);
        ASSERT_TRUE(settings) << c.text;
        EXPECT_EQ(settings->baudRate, c.baud) << c.text;
        EXPECT_EQ(settings->parity, c.parity) << c.text;
        EXPECT_EQ(settings->dataBits, c.dataBits) << c.text;
        EXPECT_EQ(settings->stopBits, c.stopBits) << c.text;
    }
}

TEST(SerialSettings, RefusesWhatIsNotASettingsText) {
    for (const char* text : {"", "9600", "9600,n,8", "9600,n,8,1,x", "9600,x,8,1", "0,n,8,1", "9600,n,9,1",
                             "9600,n,8,3", "fast,n,8,1", "9600,no,8,1"})
        EXPECT_FALSE(ParseSerialSettings(text)) << text;
}

}  // namespace
}  // namespace tavo
