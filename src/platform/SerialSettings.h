#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// The fluorometer port's line settings, read from a text such as "9600,n,8,1".
struct SerialSettings {
    int baudRate = 9600;
    char parity = 'n';  // n none, e even, o odd, m mark, s space
    int dataBits = 8;
    double stopBits = 1;  // 1, 1.5 or 2
};

// Baud rate, parity letter, data bits and stop bits separated by commas; blanks and the
// letter's case do not matter. Anything else gives no settings.
std::optional<SerialSettings> ParseSerialSettings(std::string_view text);

}  // namespace tavo
