#pragma once

#include <deque>
#include <limits>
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

// Reads a reading log as it comes, a piece at a time, in bounded memory: a source without end (a
// pipe, /dev/zero) is played as it is read. The times are as ParseReadingLog gives them, except
// that a gap between two stamps longer than maxGapSeconds counts as maxGapSeconds.
class ReplayStream {
public:
    ReplayStream(std::string fileName, double maxGapSeconds);

    // Takes the next bytes of the log; false once a line does not fit (error says which).
    bool Feed(std::string_view bytes);
    // The source has ended: its last line, and the readings still held back, are due.
    bool Finish();
    // The readings whose time is known, in order.
    std::deque<ReplayReading>& Ready() { return m_ready; }

    const std::string& Error() const { return m_error; }
    int ShortenedGaps() const { return m_shortenedGaps; }
    double LongestGapSeconds() const { return m_longestGap; }
    double LengthSeconds() const;  // first timer line to the last one so far
    bool SawReadings() const { return m_sawReadings; }

private:
    bool Line(std::string_view line);
    void CloseSecond();

    std::string m_fileName;
    double m_maxGap;
    std::string m_partial;  // the start of a line whose end has not come yet
    int m_lineNumber = 0;
    bool m_sawTimer = false;
    long m_lastStamp = 0;
    double m_secondStart = 0.0;  // of the lines of the second being gathered
    int m_linesInSecond = 0;
    std::vector<std::pair<int, ReplayReading>> m_second;  // readings of that second, by their place in it
    std::deque<ReplayReading> m_ready;
    int m_shortenedGaps = 0;
    double m_longestGap = 0.0;
    bool m_sawReadings = false;
    std::string m_error;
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
