#include "archive/ArchiveText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "common/NumberOf.h"
#include "common/Text.h"

namespace tavo {
namespace {

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool ValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

std::string Two(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// Reads one UTF-8 character at i, moving i past it; a broken sequence gives U+FFFD and one byte.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return c;
}

}  // namespace

std::string UtcTime::Date() const {
    return std::to_string(year) + Two(month) + Two(day);
}

std::string UtcTime::Time() const {
    return Two(hour) + ":" + Two(minute) + ":" + Two(second);
}

std::string UtcTime::Iso() const {
    return std::to_string(year) + "-" + Two(month) + "-" + Two(day) + "T" + Time() + ".000";
}

long long UtcTime::Key() const {
    return ((((year * 100LL + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

std::optional<UtcTime> ParseUtc(std::string_view iso) {
    UtcTime t;
    if (iso.size() < 19 || iso[4] != '-' || iso[7] != '-' || (iso[10] != 'T' && iso[10] != ' ') ||
        iso[13] != ':' || iso[16] != ':')
        return std::nullopt;
    if (!Digits(iso, 0, 4, t.year) || !Digits(iso, 5, 2, t.month) || !Digits(iso, 8, 2, t.day) ||
        !Digits(iso, 11, 2, t.hour) || !Digits(iso, 14, 2, t.minute) || !Digits(iso, 17, 2, t.second))
        return std::nullopt;
    const std::string_view rest = iso.substr(19);
    if (!rest.empty() && rest != "Z" && rest != "+00:00") return std::nullopt;
    if (!ValidDate(t.year, t.month, t.day) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

std::optional<long> BottleNumber(const CruiseSample& sample) {
    // The program reads S# by its leading number everywhere ("7 a" is bottle 7).
    const double value = NumberOf(sample.bottle);
    if (!(value >= 1) || value > 1e6 || value != std::floor(value)) return std::nullopt;
    return static_cast<long>(value);
}

std::optional<UtcTime> SampleTime(const CruiseSample& sample) {
    if (const auto trip = ParseUtc(sample.tripTime)) return trip;
    return ParseUtc(sample.utcTrip);
}

std::string StationLabel(const CruiseSample& sample) {
    const std::string label = Trim(Trim(sample.line) + " " + Trim(sample.station));
    return label.empty() ? "Cast " + Trim(sample.procNumber) : label;
}

std::vector<CruiseCast> CastsOf(const std::vector<CruiseSample>& samples) {
    std::map<std::tuple<std::string, int>, CruiseCast> casts;
    for (const CruiseSample& sample : samples) {
        CruiseCast& cast = casts[{sample.procNumber, sample.cast}];
        if (cast.samples.empty()) {
            cast.procNumber = sample.procNumber;
            cast.cast = sample.cast;
            cast.label = StationLabel(sample);
        }
        if (!cast.latitude && sample.latitude && sample.longitude) {
            cast.latitude = sample.latitude;
            cast.longitude = sample.longitude;
        }
        cast.samples.push_back(&sample);
    }
    std::vector<CruiseCast> ordered;
    for (auto& [key, cast] : casts) ordered.push_back(std::move(cast));
    return ordered;
}

std::string JoinedLines(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string joined;
    joined.reserve(size);
    for (const std::string& line : lines) {
        if (!joined.empty() || &line != &lines.front()) joined += "\r\n";
        joined += line;
    }
    return joined;
}

std::vector<std::string> SplitLines(std::vector<std::string> parts) {
    std::vector<std::string> lines;
    for (std::string& part : parts) {
        std::size_t from = 0;
        for (std::size_t at; (at = part.find("\r\n", from)) != std::string::npos; from = at + 2)
            lines.push_back(part.substr(from, at - from));
        lines.push_back(from == 0 ? std::move(part) : part.substr(from));
    }
    return lines;
}

std::string ArchiveFileStem(std::string_view cruise) {
    std::string stem = Trim(cruise);
    for (char& c : stem) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.';
        if (!plain) c = '_';
    }
    if (stem.find_first_not_of('.') == std::string::npos) return "cruise";
    return stem;
}

std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;  // no "-0.000"
    char text[512];  // the widest double in fixed notation has 309 digits
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

std::string Trimmed(double value, int decimals) {
    std::string text = Fixed(value, decimals);
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string EscapeXml(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCharacter(utf8, i);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += ' ';
                else if (c < 0x80)
                    out += static_cast<char>(c);
                else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF || c == 0xFFFE || c == 0xFFFF)
                    out += "&#65533;";
                else
                    out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
        }
    }
    return out;
}

std::string AsciiText(std::string_view utf8) {
    // U+00C0 to U+00FF without their accents; "_" where no plain letter fits.
    static constexpr std::string_view kLatin1 =
        "AAAAAAACEEEEIIIIDNOOOOO_OUUUUY_saaaaaaaceeeeiiiidnooooo_ouuuuy_y";
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCharacter(utf8, i);
        if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else if (c >= 0xC0 && c <= 0xFF)
            out += kLatin1[c - 0xC0];
        else
            out += '_';
    }
    return out;
}

}  // namespace tavo
