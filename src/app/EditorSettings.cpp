#include "app/EditorSettings.h"

#include <array>
#include <charconv>

#include "acquisition/FluorometerReader.h"
#include "common/Text.h"
#include "config/PortSetting.h"

namespace tavo {
namespace {

constexpr int kReadWidth = 30;   // what most readers take of a line
constexpr int kEditorOnly = 34;  // lines no other window reads: the editor's own width

constexpr EditorSetting Text(int line, const char* label, int group, SettingPaste paste,
                             int width = kReadWidth) {
    return {line, label, group, SettingValue::Text, paste, width, 0, 0};
}

constexpr EditorSetting Number(int line, const char* label, int group, SettingValue value,
                               int width = kReadWidth) {
    return {line, label, group, value, SettingPaste::Refused, width, 0, 0};
}

constexpr EditorSetting Whole(int line, const char* label, int group, long lowest, long highest,
                              int width = kReadWidth) {
    return {line, label, group, SettingValue::Whole, SettingPaste::Refused, width, lowest, highest};
}

constexpr SettingPaste kRefused = SettingPaste::Refused;
constexpr SettingPaste kBlanked = SettingPaste::Blanked;

// The cruise code is read as 10 characters by the main menu (the blanks file it opens), the last
// analyst and last tube as 10; the Run Date-Time is shown in 20 by the menu, but the station save
// writes stamps of up to 22 characters there. Ranges: port n is the n-th serial port; the log
// interval is a number of milliseconds above 0 (a day at most); the reads are the reader's 16-bit
// counts and the ring's lengths; bottle numbers stay within the four characters of the station
// file's S# with room for a full station; the next processing number (one more) keeps three digits;
// the next vial stays within the Vial # box's numbers.
constexpr std::array<EditorSetting, 32> kSettings = {{
    Text(0, "Cruise:", 0, kRefused, 10),
    Text(1, "Ship:", 0, kBlanked),
    Text(2, "Operators:", 0, kBlanked),
    Text(3, "Data Output Path:", 0, kRefused),
    Text(4, "CTD .mrk Path:", 0, kRefused),
    Text(5, "Backup Dir Path:", 0, kRefused),
    Text(6, "Fluorometer", 1, kRefused),
    Number(7, "Machine Factor:", 1, SettingValue::Decimal),
    Number(8, "Acid Ratio:", 1, SettingValue::Decimal),
    {9, "Comm port:", 1, SettingValue::Port, SettingPaste::Refused, kReadWidth, 1, 256},
    Text(10, "Port Settings:", 1, kRefused),
    Whole(11, "Tmp File Read Interval", 1, 1, 86400000),
    Whole(12, "Minimum # of Reads", 1, 1, 32767),
    Whole(13, "Reads To Average:", 1, kMinRingLength, kMaxRingLength),
    Number(14, "Stnd Deviation Criteria:", 1, SettingValue::Decimal),
    Number(15, "Default 1x Blank Values:", 2, SettingValue::Decimals, kEditorOnly),
    Number(16, "Default 100x Blank Values:", 2, SettingValue::Decimals, kEditorOnly),
    Number(18, "Volume Filtered: ", 2, SettingValue::Decimal),
    Number(19, "Acetone Vol:", 2, SettingValue::Decimal),
    Whole(20, "Starting Btl: ", 2, 0, 9900),
    Whole(21, "Last Proc #: ", 3, 0, 998),
    Text(22, "Last Sta Num: ", 3, kBlanked),
    Text(23, "Cast Type: ", 3, kBlanked, kEditorOnly),
    Text(24, "Cast Date-Time: ", 3, kBlanked, kEditorOnly),
    Text(25, "Filtration Date-Time: ", 3, kBlanked),
    Text(26, "Run Date-Time: ", 3, kBlanked),
    Text(27, "Last Analyst: ", 3, kBlanked, 10),
    Whole(28, "Last Tube: ", 3, 0, 29999, 10),
    Text(29, "Copro1 (Low):", 3, kRefused),
    Number(30, "Copro1 Ave:", 3, SettingValue::Decimal, kEditorOnly),
    Text(31, "Copro2 (High):", 3, kRefused),
    Number(32, "Copro2 Ave: ", 3, SettingValue::Decimal, kEditorOnly),
}};

bool IsWhole(std::string_view text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool IsDecimal(std::string_view text) {
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits;
}

bool Fits(SettingValue value, const std::string& text) {
    switch (value) {
        case SettingValue::Whole:
            return IsWhole(text);
        case SettingValue::Decimal:
            return IsDecimal(text);
        case SettingValue::Decimals:
            for (const std::string& word : SplitWords(text))
                if (!IsDecimal(word)) return false;
            return true;
        default:
            return true;
    }
}

const char* KindOfNumber(SettingValue value) {
    switch (value) {
        case SettingValue::Whole:
            return "a whole number";
        case SettingValue::Decimals:
            return "numbers separated by blanks";
        default:
            return "a number";
    }
}

// A whole number text (IsWhole) within the setting's range; twenty digits are not.
bool InRange(const EditorSetting& setting, const std::string& text) {
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    long long value = 0;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= setting.lowest &&
           value <= setting.highest;
}

// A device path is the line's first word, read whole.
std::string UnfitPort(const EditorSetting& setting, const std::string& text) {
    if (IsDevicePath(text)) {
        if (text.find_first_of(" \t") == std::string::npos) return {};
        return " must not hold a blank: the device is the line's first word; \"" + text +
               "\" is not (name it by a link without blanks, such as the one in /dev/serial/by-id/)";
    }
    if (static_cast<int>(text.size()) <= setting.width && IsWhole(text) && InRange(setting, text)) return {};
    return " must be a port number from " + std::to_string(setting.lowest) + " to " +
           std::to_string(setting.highest) + " or a device path such as /dev/ttyUSB0; \"" + text +
           "\" is not";
}

}  // namespace

std::span<const EditorSetting> EditorSettings() {
    return kSettings;
}

std::string SettingName(const EditorSetting& setting) {
    std::string name = Trim(setting.label);
    if (EndsWith(name, ":")) name.pop_back();
    return name + " (line " + std::to_string(setting.line) + ")";
}

std::string UnfitSetting(const EditorSetting& setting, const std::string& text) {
    if (text.empty()) return {};
    if (HasControlCharacter(text))
        return " holds a line break or other control character, which would split its line of tavo.cfg";
    if (setting.value == SettingValue::Port) return UnfitPort(setting, text);
    if (static_cast<int>(text.size()) > setting.width)
        return " is read as its first " + std::to_string(setting.width) + " characters; \"" + text +
               "\" has " + std::to_string(text.size());
    if (!Fits(setting.value, text))
        return std::string(" must be ") + KindOfNumber(setting.value) + "; \"" + text + "\" is not";
    if (setting.value == SettingValue::Whole && !InRange(setting, text))
        return " must be a whole number from " + std::to_string(setting.lowest) + " to " +
               std::to_string(setting.highest) + "; \"" + text + "\" is not";
    return {};
}

}  // namespace tavo
