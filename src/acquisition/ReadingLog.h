#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"

namespace tavo {

// What the reading-log backup copy adds to a sample's record line: after its Ra, after a skip.
inline constexpr std::string_view kSavedMark = ",**";
inline constexpr std::string_view kSkippedMark = ",*";

// One tick of the log timer: sets LogStamp and appends the timer line to the reading log and its
// backup copy. Each file that cannot be written asks to try again; Cancel drops the line from that file.
// A question that stays open holds the timer up; the lines of the intervals it held up are written
// when it closes, with their own times (see CatchUpLogLines).
void WriteLogLine(Program& program);

// Writes a timer line, with its own time and the values shown meanwhile, for every log interval
// that fell after openedMs while a question was open, up to now. A Cancel of a failed write drops
// the rest. Does nothing while the timer is off or while a tick's own line is being written (that
// tick catches up after its line).
void CatchUpLogLines(Program& program, long long openedMs);

// The timer line for the current step: station, sample, step, LogStamp, the raw and average pair of
// the step among eight fields, the last raw reading. The raw fields stay empty while the port is lost
// or silent (PortSilent).
std::string TimerLine(Program& program);

// Appends line to the reading log and line + backupMark to its backup copy, asking to retry
// failures; false when either was cancelled.
bool AppendToReadingLogs(Program& program, const std::string& line, std::string_view backupMark);
// Appends the timer lines to both, each file in one write; false when either was cancelled.
bool AppendToReadingLogs(Program& program, const std::vector<std::string>& lines);

inline constexpr std::string_view kCatchUpProgressTitle = "Writing the reading log";

}  // namespace tavo
