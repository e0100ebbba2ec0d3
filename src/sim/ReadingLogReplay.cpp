#include "sim/ReadingLogReplay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>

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

// Longer lines are no reading log's: a source of bytes without line ends is refused early.
constexpr std::size_t kLongestLine = 1024;
// Lines that share one second (a clock set back holds the stamp): at most this many are spread
// over it before the next second begins.
constexpr int kMostLinesPerSecond = 1000;

}  // namespace

ReplayStream::ReplayStream(std::string fileName, double maxGapSeconds)
    : m_fileName(std::move(fileName)), m_maxGap(maxGapSeconds) {}

double ReplayStream::LengthSeconds() const {
    if (!m_sawTimer) return 0.0;
    return m_secondStart +
           (m_linesInSecond > 1 ? static_cast<double>(m_linesInSecond - 1) / m_linesInSecond : 0.0);
}

// The lines of the second gathered so far are spread evenly over it.
void ReplayStream::CloseSecond() {
    const double share = m_linesInSecond > 0 ? 1.0 / m_linesInSecond : 0.0;
    for (auto& [place, reading] : m_second) {
        reading.atSeconds = m_secondStart + share * place;
        m_ready.push_back(std::move(reading));
    }
    m_second.clear();
}

bool ReplayStream::Line(std::string_view line) {
    ++m_lineNumber;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || (m_lineNumber == 1 && line == kReadingLogHeader)) return true;
    const auto fields = SplitFields(line);
    std::string why;
    const auto timer = ReadTimerLine(fields, why);
    if (!timer) {
        if (IsRecordLine(fields)) return true;
        m_error = Refusal(m_fileName, m_lineNumber, line, why);
        return false;
    }
    if (!m_sawTimer) {
        m_sawTimer = true;
        m_lastStamp = timer->stamp;
    } else if (timer->stamp > m_lastStamp || m_linesInSecond >= kMostLinesPerSecond) {
        double gap = timer->stamp > m_lastStamp ? static_cast<double>(timer->stamp - m_lastStamp) : 1.0;
        if (gap > m_maxGap) {
            ++m_shortenedGaps;
            m_longestGap = std::max(m_longestGap, gap);
            gap = m_maxGap;
        }
        CloseSecond();
        m_secondStart += gap;
        m_linesInSecond = 0;
        m_lastStamp = std::max(m_lastStamp, timer->stamp);
    }
    if (!timer->raw.empty()) {
        m_second.push_back({m_linesInSecond, {0.0, timer->raw, m_lineNumber}});
        m_sawReadings = true;
    }
    ++m_linesInSecond;
    return true;
}

bool ReplayStream::Feed(std::string_view bytes) {
    if (!m_error.empty()) return false;
    for (;;) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) break;
        const std::string_view piece = bytes.substr(0, end);
        bytes.remove_prefix(end + 1);
        bool fits;
        if (m_partial.empty()) {
            fits = piece.size() <= kLongestLine && Line(piece);
        } else {
            m_partial += piece;
            fits = m_partial.size() <= kLongestLine && Line(m_partial);
            m_partial.clear();
        }
        if (!fits) {
            if (m_error.empty())
                m_error = Refusal(m_fileName, m_lineNumber + 1, piece, "it is longer than any line of one");
            return false;
        }
    }
    m_partial += bytes;
    if (m_partial.size() > kLongestLine) {
        m_error = Refusal(m_fileName, m_lineNumber + 1, m_partial, "it is longer than any line of one");
        return false;
    }
    return true;
}

bool ReplayStream::Finish() {
    if (!m_error.empty()) return false;
    if (!m_partial.empty() && !Line(std::exchange(m_partial, std::string()))) return false;
    CloseSecond();
    if (!m_sawReadings) {
        m_error = m_fileName + " holds no readings to replay";
        return false;
    }
    return true;
}

ReplayParse ParseReadingLog(std::string_view text, std::string_view fileName) {
    ReplayParse result;
    ReplayStream stream(std::string(fileName), std::numeric_limits<double>::infinity());
    if (!stream.Feed(text) || !stream.Finish()) {
        result.error = stream.Error();
        return result;
    }
    result.log.readings.assign(stream.Ready().begin(), stream.Ready().end());
    result.log.lengthSeconds = stream.LengthSeconds();
    result.ok = true;
    return result;
}

std::string ReplayText(const std::string& raw) {
    const std::size_t pad = raw.size() < kValueWidth ? kValueWidth - raw.size() : 0;
    return std::string(kReadingMarker) + " =" + std::string(pad, ' ') + raw + "\r\n";
}

}  // namespace tavo::sim
