#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavo::sim {

// The first line of a station's reading log.
inline constexpr std::string_view kReadingLogHeader =
    "Sta,Samp,Step,Date,Time,Raw,Ave,RawRb,AveRb,AddAcid,AddAAve,RawRa,AveRa,Ave10";

// One raw reading of a timer line, when it goes out counted from the first timer line.
struct ReplayReading {
    double atSeconds = 0.0;
    std::string raw;  // as logged, "#0.000"
    int line = 0;     // 1-based, in the log
};

struct ReplayLog {
    std::vector<ReplayReading> readings;
    double lengthSeconds = 0.0;  // first to last timer line
};

struct ReplayParse {
    bool ok = false;
    ReplayLog log;
    std::string error;  // which line does not fit, and why
};

// Reads a reading log (chlNNN.csv, or its backup copy chlNNN.tmp). Timer lines carry the readings;
// the header and the samples' record lines are passed over. The stamps count in whole seconds, so
// the lines of one second share it evenly. A stamp earlier than the line before counts as no time.
// Any other line refuses the file, naming it.
ReplayParse ParseReadingLog(std::string_view text, std::string_view fileName);

// The text the instrument sends for a logged raw reading: "RAW) =", the value in seven
// characters, CR LF.
std::string ReplayText(const std::string& raw);

}  // namespace tavo::sim
