#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavo {

// A civil date and time; the program writes it in fixed US forms so files stay alike everywhere.
struct DateTime {
    int year = 2007;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// "Short Date": M/d/yyyy (7/10/2007).
std::string ShortDate(const DateTime& t);
// "Long Time": h:mm:ss AM (7:15:30 PM).
std::string LongTime(const DateTime& t);
// General date: short date, blank, long time.
std::string GeneralDate(const DateTime& t);

DateTime AddSeconds(const DateTime& t, long long seconds);
DateTime AddHours(const DateTime& t, int hours);
long long SecondsSinceEpoch(const DateTime& t);
DateTime FromSecondsSinceEpoch(long long seconds);

// Reads "Jul 10 2007 14:05:33", "10 Jul 2007 14:05:33", "7/10/2007 2:05:33 PM",
// "7/10/2007 14:05:33", "2007-07-10 14:05:33" and the same with the date alone or minutes only.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace tavo
