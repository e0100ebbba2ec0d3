#include "platform/SerialSettings.h"

#include <cctype>
#include <vector>

namespace tavo {
namespace {

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == ',')
            fields.emplace_back();
        else if (c != ' ' && c != '\t')
            fields.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return fields;
}

std::optional<int> WholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 7) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<SerialSettings> ParseSerialSettings(std::string_view text) {
    const std::vector<std::string> fields = Fields(text);
    if (fields.size() != 4) return std::nullopt;
    SerialSettings settings;
    const auto baud = WholeNumber(fields[0]);
    const auto dataBits = WholeNumber(fields[2]);
    if (!baud || *baud <= 0 || !dataBits || *dataBits < 5 || *dataBits > 8) return std::nullopt;
    if (fields[1].size() != 1 || std::string_view("neoms").find(fields[1][0]) == std::string_view::npos)
        return std::nullopt;
    if (fields[3] == "1")
        settings.stopBits = 1;
    else if (fields[3] == "1.5")
        settings.stopBits = 1.5;
    else if (fields[3] == "2")
        settings.stopBits = 2;
    else
        return std::nullopt;
    settings.baudRate = *baud;
    settings.parity = fields[1][0];
    settings.dataBits = *dataBits;
    return settings;
}

}  // namespace tavo
