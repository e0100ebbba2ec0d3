#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

// What the reading-log backup copy adds to a sample's record line: after its Ra, after a skip.
inline constexpr std::string_view kSavedMark = ",**";
inline constexpr std::string_view kSkippedMark = ",*";

// One tick of the log timer: sets LogStamp and appends the timer line to the reading log and its
// backup copy. Each file that cannot be written asks to try again; Cancel drops the line from that file.
void WriteLogLine(Program& program);

// The timer line for the current step: station, sample, step, LogStamp, the raw and average pair of
// the step among eight fields, the last raw reading.
std::string TimerLine(Program& program);

// Appends line to the reading log and line + backupMark to its backup copy, asking to retry failures.
void AppendToReadingLogs(Program& program, const std::string& line, std::string_view backupMark);

}  // namespace tavo
