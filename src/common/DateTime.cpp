#include "common/DateTime.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

#include "common/Text.h"

namespace tavo {
namespace {

long long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return (m == 2 && leap) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

int MonthOfName(std::string_view word) {
    static constexpr std::array<std::string_view, 12> kNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (word.size() < 3) return 0;
    const std::string upper = Upper(word.substr(0, 3));
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (upper == kNames[i]) return static_cast<int>(i) + 1;
    return 0;
}

// At most nine digits, so that ToInt cannot overflow.
bool AllDigits(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

int ToInt(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

std::vector<std::string> SplitOn(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

bool ParseDate(const std::vector<std::string>& words, std::size_t& used, DateTime& t) {
    if (words.empty()) return false;
    const std::string& w = words[0];
    if (auto p = SplitOn(w, '/'); p.size() == 3 && AllDigits(p[0]) && AllDigits(p[1]) && AllDigits(p[2])) {
        t.month = ToInt(p[0]);
        t.day = ToInt(p[1]);
        t.year = ToInt(p[2]);
        used = 1;
    } else if (auto q = SplitOn(w, '-');
               q.size() == 3 && AllDigits(q[0]) && AllDigits(q[1]) && AllDigits(q[2])) {
        t.year = ToInt(q[0]);
        t.month = ToInt(q[1]);
        t.day = ToInt(q[2]);
        used = 1;
    } else if (words.size() >= 3 && MonthOfName(w) && AllDigits(words[1]) && AllDigits(words[2])) {
        t.month = MonthOfName(w);
        t.day = ToInt(words[1]);
        t.year = ToInt(words[2]);
        used = 3;
    } else if (words.size() >= 3 && AllDigits(w) && MonthOfName(words[1]) && AllDigits(words[2])) {
        t.day = ToInt(w);
        t.month = MonthOfName(words[1]);
        t.year = ToInt(words[2]);
        used = 3;
    } else {
        return false;
    }
    if (t.year < 100) t.year += t.year < 30 ? 2000 : 1900;
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month);
}

bool ParseTime(const std::vector<std::string>& words, std::size_t from, DateTime& t) {
    if (from >= words.size()) {
        t.hour = t.minute = t.second = 0;
        return true;
    }
    const auto p = SplitOn(words[from], ':');
    if (p.size() < 2 || p.size() > 3) return false;
    for (const auto& part : p)
        if (!AllDigits(part)) return false;
    t.hour = ToInt(p[0]);
    t.minute = ToInt(p[1]);
    t.second = p.size() == 3 ? ToInt(p[2]) : 0;
    std::size_t next = from + 1;
    if (next < words.size()) {
        const std::string marker = Upper(words[next]);
        if (marker != "AM" && marker != "PM") return false;
        if (t.hour < 1 || t.hour > 12) return false;
        if (marker == "AM" && t.hour == 12) t.hour = 0;
        if (marker == "PM" && t.hour != 12) t.hour += 12;
        ++next;
    }
    return next == words.size() && t.hour < 24 && t.minute < 60 && t.second < 60;
}

}  // namespace

std::string ShortDate(const DateTime& t) {
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year);
}

std::string LongTime(const DateTime& t) {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buffer;
}

std::string GeneralDate(const DateTime& t) {
    return ShortDate(t) + " " + LongTime(t);
}

long long SecondsSinceEpoch(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

DateTime FromSecondsSinceEpoch(long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

DateTime AddSeconds(const DateTime& t, long long seconds) {
    return FromSecondsSinceEpoch(SecondsSinceEpoch(t) + seconds);
}

DateTime AddHours(const DateTime& t, int hours) {
    return AddSeconds(t, hours * 3600LL);
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    std::string cleaned;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // ISO "2007-07-10T14:05:33" and "Jul 10, 2007" read like the plain forms
        const bool isoT = c == 'T' && i > 0 && i + 1 < text.size() &&
                          std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                          std::isdigit(static_cast<unsigned char>(text[i + 1]));
        cleaned += (c == ',' || isoT) ? ' ' : c;
    }
    const auto words = SplitWords(cleaned);
    DateTime t;
    std::size_t used = 0;
    if (!ParseDate(words, used, t)) return std::nullopt;
    if (!ParseTime(words, used, t)) return std::nullopt;
    return t;
}

}  // namespace tavo
