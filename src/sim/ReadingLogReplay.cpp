#include "sim/ReadingLogReplay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <optional>

#include "sim/ReadingGenerator.h"

namespace tavo::sim {
namespace {

constexpr std::size_t kTimerFields = 14;
constexpr std::size_t kDateField = 3;
constexpr std::size_t kTimeField = 4;
constexpr std::size_t kFirstPairField = 5;
constexpr std::size_t kPairs = 4;
// A record line (Ra saved) has 13 fields, a skipped sample's 9; fields 7 and 8 are Rb and Ra.
constexpr std::size_t kSkipFields = 9;
constexpr std::size_t kDepthField = 2;
constexpr std::size_t kRbField = 7;
constexpr std::size_t kRaField = 8;
constexpr std::size_t kValueWidth = 7;
constexpr std::size_t kShownLine = 60;

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

std::optional<int> WholeNumber(std::string_view text) {
    int number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return number;
}

// "-1.234", "0.005", "12": a sign, digits, a decimal point and more digits.
bool IsReadingNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return !whole.empty() && digits(whole) && digits(decimals) &&
           (point == std::string_view::npos || !decimals.empty());
}

// Days since 1970-01-01 of a short date "M/d/yyyy".
std::optional<long> DayOf(std::string_view text) {
    const auto parts = [&] {
        std::vector<std::string_view> split;
        for (std::size_t slash; (slash = text.find('/')) != std::string_view::npos;
             text.remove_prefix(slash + 1))
            split.push_back(text.substr(0, slash));
        split.push_back(text);
        return split;
    }();
    if (parts.size() != 3 || parts[2].size() != 4) return std::nullopt;
    const auto month = WholeNumber(parts[0]), day = WholeNumber(parts[1]), year = WholeNumber(parts[2]);
    if (!month || !day || !year) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                                           std::chrono::day(unsigned(*day))};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date).time_since_epoch().count();
}

// Seconds into the day of a long time "h:mm:ss AM" (or "H:mm:ss").
std::optional<long> SecondOf(std::string_view text) {
    std::optional<bool> afternoon;
    if (text.size() > 3 && (text.ends_with(" AM") || text.ends_with(" PM"))) {
        afternoon = text.ends_with(" PM");
        text.remove_suffix(3);
    }
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos || text.size() - second - 1 != 2 || second - first - 1 != 2)
        return std::nullopt;
    auto hour = WholeNumber(text.substr(0, first));
    const auto minute = WholeNumber(text.substr(first + 1, 2));
    const auto secondOfMinute = WholeNumber(text.substr(second + 1));
    if (!hour || !minute || !secondOfMinute || *minute > 59 || *secondOfMinute > 59) return std::nullopt;
    if (afternoon) {
        if (*hour < 1 || *hour > 12) return std::nullopt;
        *hour = *hour % 12 + (*afternoon ? 12 : 0);
    } else if (*hour > 23) {
        return std::nullopt;
    }
    return *hour * 3600L + *minute * 60L + *secondOfMinute;
}

struct TimerLine {
    long stamp = 0;   // seconds since 1970
    std::string raw;  // empty before the first reading
};

// The timer line a line is, or why it is not one.
std::optional<TimerLine> ReadTimerLine(const std::vector<std::string_view>& fields, std::string& why) {
    if (fields.size() != kTimerFields) return std::nullopt;
    const auto day = DayOf(fields[kDateField]);
    const auto second = SecondOf(fields[kTimeField]);
    if (!day || !second) {
        why = "its date and time \"" + std::string(fields[kDateField]) + "," +
              std::string(fields[kTimeField]) + "\" are not a date like 7/10/2007 and a time like 2:05:33 PM";
        return std::nullopt;
    }
    std::optional<std::size_t> filledPair;
    for (std::size_t pair = 0; pair < kPairs; ++pair) {
        const std::size_t field = kFirstPairField + 2 * pair;
        if (fields[field].empty() && fields[field + 1].empty()) continue;
        if (filledPair) {
            why = "it fills more than one pair of reading fields";
            return std::nullopt;
        }
        filledPair = field;
    }
    TimerLine line{*day * 86400L + *second, {}};
    if (filledPair) line.raw = std::string(fields[*filledPair]);
    if (!line.raw.empty() && !IsReadingNumber(line.raw)) {
        why = "its raw reading \"" + line.raw + "\" is not a number";
        return std::nullopt;
    }
    return line;
}

// A sample's record line as the Ra save or a skip appends it (with ",**" or ",*" in the backup copy):
// the depth where a timer line has its step, Rb and Ra where it has a pair. A remark may hold commas.
bool IsRecordLine(const std::vector<std::string_view>& fields) {
    return fields.size() >= kSkipFields && IsReadingNumber(fields[kDepthField]) &&
           IsReadingNumber(fields[kRbField]) && IsReadingNumber(fields[kRaField]);
}

std::string Refusal(std::string_view fileName, int lineNumber, std::string_view line,
                    const std::string& why) {
    std::string shown(line.substr(0, kShownLine));
    if (line.size() > kShownLine) shown += "...";
    return std::string(fileName) + " line " + std::to_string(lineNumber) +
           " does not fit a reading log: " + (why.empty() ? std::string() : why + "; ") +
           "expected the header, a timer line (14 fields with a date, a time and a reading) or a "
           "sample's record line, found \"" +
           shown + "\"";
}

// Spreads the lines that share a second evenly over it.
void SpreadWithinSeconds(std::vector<double>& times) {
    for (std::size_t begin = 0; begin < times.size();) {
        std::size_t end = begin + 1;
        while (end < times.size() && times[end] == times[begin]) ++end;
        const double share = 1.0 / static_cast<double>(end - begin);
        for (std::size_t i = begin; i < end; ++i) times[i] += share * static_cast<double>(i - begin);
        begin = end;
    }
}

}  // namespace

ReplayParse ParseReadingLog(std::string_view text, std::string_view fileName) {
    ReplayParse result;
    std::vector<double> times;                                    // of every timer line
    std::vector<std::pair<std::size_t, ReplayReading>> readings;  // with the index of their timer line
    long lastStamp = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || (lineNumber == 1 && line == kReadingLogHeader)) continue;
        const auto fields = SplitFields(line);
        std::string why;
        if (const auto timer = ReadTimerLine(fields, why)) {
            lastStamp = times.empty() ? timer->stamp : std::max(lastStamp, timer->stamp);
            if (!timer->raw.empty()) readings.push_back({times.size(), {0.0, timer->raw, lineNumber}});
            times.push_back(static_cast<double>(lastStamp));
            continue;
        }
        if (!IsRecordLine(fields)) {
            result.error = Refusal(fileName, lineNumber, line, why);
            return result;
        }
    }
    if (readings.empty()) {
        result.error = std::string(fileName) + " holds no readings to replay";
        return result;
    }
    SpreadWithinSeconds(times);
    for (auto& [timerIndex, reading] : readings) {
        reading.atSeconds = times[timerIndex] - times.front();
        result.log.readings.push_back(std::move(reading));
    }
    result.log.lengthSeconds = times.back() - times.front();
    result.ok = true;
    return result;
}

std::string ReplayText(const std::string& raw) {
    const std::size_t pad = raw.size() < kValueWidth ? kValueWidth - raw.size() : 0;
    return std::string(kReadingMarker) + " =" + std::string(pad, ' ') + raw + "\r\n";
}

}  // namespace tavo::sim
