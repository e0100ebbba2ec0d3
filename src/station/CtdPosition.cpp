#include "station/CtdPosition.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "common/Text.h"

namespace tavo {
namespace {

constexpr std::size_t kMarkStampLength = 21;

// The numbers of a position text, with the hemisphere letter taken off either end.
struct PositionParts {
    std::vector<double> numbers;
    char hemisphere = 0;
    bool negative = false;
};

std::optional<PositionParts> SplitPosition(std::string_view text) {
    std::string t;
    for (const char c : text)  // degree signs and minute marks as blanks
        t += (c == '\'' || c == '"' || static_cast<unsigned char>(c) >= 0x80) ? ' ' : c;
    t = Trim(t);
    PositionParts parts;
    const auto letter = [&](char c) {
        const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return (u == 'N' || u == 'S' || u == 'E' || u == 'W') ? u : 0;
    };
    if (!t.empty() && letter(t.back())) {
        parts.hemisphere = letter(t.back());
        t = Trim(t.substr(0, t.size() - 1));
    } else if (!t.empty() && letter(t.front())) {
        parts.hemisphere = letter(t.front());
        t = Trim(t.substr(1));
    }
    std::size_t at = 0;
    while (at < t.size()) {
        if (t[at] == ' ') {
            ++at;
            continue;
        }
        if (parts.numbers.empty() && t[at] == '-') {
            parts.negative = true;
            ++at;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(t.data() + at, t.data() + t.size(), value);
        if (error != std::errc() || (end != t.data() + t.size() && *end != ' ')) return std::nullopt;
        parts.numbers.push_back(value);
        at = static_cast<std::size_t>(end - t.data());
    }
    return parts;
}

std::string TextAfter(const std::string& line, char mark) {
    const std::size_t at = line.find(mark);
    return at == std::string::npos ? std::string() : Trim(line.substr(at + 1));
}

std::string Iso(const std::tm& t, bool utc) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, utc ? "Z" : "");
    return text;
}

std::tm TmOf(const DateTime& time) {
    std::tm t{};
    t.tm_year = time.year - 1900;
    t.tm_mon = time.month - 1;
    t.tm_mday = time.day;
    t.tm_hour = time.hour;
    t.tm_min = time.minute;
    t.tm_sec = time.second;
    return t;
}

// The bottle number of a mark line: the first whole number before its closing time
// ("bottle 3 mark Jul 10 2007 14:05:33", "bottle mark 3 ...", "mark 12  7/10/2007 11:30:00 PM").
std::optional<long> MarkedBottle(const std::string& line) {
    const std::string before =
        line.size() > kMarkStampLength ? line.substr(0, line.size() - kMarkStampLength) : "";
    for (std::size_t at = 0; at < before.size(); ++at) {
        if (before[at] < '0' || before[at] > '9') continue;
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(before[at - 1])) || before[at - 1] == '.'))
            continue;
        std::size_t end = at;
        while (end < before.size() && before[end] >= '0' && before[end] <= '9') ++end;
        if (end - at > 6) return std::nullopt;
        return std::stol(before.substr(at, end - at));
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ParseCoordinate(std::string_view text, Axis axis) {
    const auto parts = SplitPosition(text);
    if (!parts || parts->numbers.empty() || parts->numbers.size() > 2) return std::nullopt;
    const char positive = axis == Axis::Latitude ? 'N' : 'E';
    const char negative = axis == Axis::Latitude ? 'S' : 'W';
    if (parts->hemisphere && parts->hemisphere != positive && parts->hemisphere != negative)
        return std::nullopt;
    if (parts->hemisphere && parts->negative) return std::nullopt;  // "-32 S" says it twice
    double degrees = parts->numbers[0];
    if (parts->numbers.size() == 2) {
        const double minutes = parts->numbers[1];
        if (degrees != std::floor(degrees) || minutes >= 60) return std::nullopt;
        degrees += minutes / 60;
    }
    if (degrees > (axis == Axis::Latitude ? 90 : 180)) return std::nullopt;
    return (parts->negative || parts->hemisphere == negative) ? -degrees : degrees;
}

std::string IsoUtc(const DateTime& utc) {
    return Iso(TmOf(utc), true);
}

std::string LocalToIsoUtc(const DateTime& local) {
    std::tm t = TmOf(local);
    t.tm_isdst = -1;  // the zone's rule for that day
    const std::time_t moment = std::mktime(&t);
    std::tm utc{};
    if (moment == static_cast<std::time_t>(-1) || !gmtime_r(&moment, &utc)) return {};
    return Iso(utc, true);
}

void ReadCtdHeaderFacts(const std::vector<std::string>& lines, CtdFacts& facts) {
    std::optional<double> typedLatitude;
    std::optional<double> typedLongitude;
    std::string systemUtc;
    for (const std::string& line : lines) {
        const std::string upper = Upper(line);
        if (Contains(upper, "NMEA LATITUDE")) {
            if (const auto value = ParseCoordinate(TextAfter(line, '='), Axis::Latitude))
                facts.Latitude = value;
        } else if (Contains(upper, "NMEA LONGITUDE")) {
            if (const auto value = ParseCoordinate(TextAfter(line, '='), Axis::Longitude))
                facts.Longitude = value;
        } else if (Contains(upper, "NMEA UTC")) {
            if (const auto value = ParseDateTime(TextAfter(line, '='))) facts.UtcTrip = IsoUtc(*value);
        } else if (Contains(upper, "SYSTEM UTC")) {
            if (const auto value = ParseDateTime(TextAfter(line, '='))) systemUtc = IsoUtc(*value);
        } else if (Contains(upper, "** LATITUDE:")) {
            typedLatitude = ParseCoordinate(TextAfter(line, ':'), Axis::Latitude);
        } else if (Contains(upper, "** LONGITUDE:")) {
            typedLongitude = ParseCoordinate(TextAfter(line, ':'), Axis::Longitude);
        }
        const std::size_t type = upper.find("TYPE:");
        if (type != std::string::npos)
            facts.CastType = type + 6 < line.size() ? Trim(line.substr(type + 6)) : "";
    }
    if (!facts.Latitude) facts.Latitude = typedLatitude;
    if (!facts.Longitude) facts.Longitude = typedLongitude;
    if (!facts.UtcTrip.empty()) {
        facts.UtcTripSource = kUtcFromNmea;
    } else if (!systemUtc.empty()) {
        facts.UtcTrip = systemUtc;
        facts.UtcTripSource = kUtcFromSystem;
    }
}

void ReadCtdMarkFacts(const std::vector<std::string>& lines, CtdFacts& facts) {
    std::optional<DateTime> last;
    for (const std::string& line : lines) {
        if (!Contains(line, "mark")) continue;
        const auto closed = ParseDateTime(Trim(Right(line, kMarkStampLength)));
        if (!closed) continue;
        last = closed;
        if (const auto bottle = MarkedBottle(line)) {
            const std::string utc = LocalToIsoUtc(*closed);
            if (!utc.empty()) facts.BottleTrips[*bottle] = utc;  // a bottle marked again: the last mark
        }
    }
    if (!last) return;
    facts.HasMark = true;
    if (!facts.UtcTrip.empty()) return;
    facts.UtcTrip = LocalToIsoUtc(*last);
    if (!facts.UtcTrip.empty()) facts.UtcTripSource = kUtcFromBottleMark;
}

}  // namespace tavo
