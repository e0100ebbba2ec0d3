#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kWriteFailureText =
    "Unable to save read to file, fix filepath or network connection then hit OK, Cancel will continue "
    "without saving.";
inline constexpr std::string_view kWriteFailureTitle =
    "Fix file or network problem then click OK; cancel to continue without saving";

// Asks whether to try a failed write again: true for OK, false for Cancel.
bool AskToRetryWrite(Program& program);

// Appends lines to the file at path (created when missing); a failed write asks, OK writes the same
// lines again and Cancel goes on without them. True when they were written.
bool AppendWithRetry(Program& program, const std::string& path, const std::vector<std::string>& lines);
bool AppendWithRetry(Program& program, const std::string& path, std::string_view line);
// The same for a file that starts with header: a file it has to create gets the header first.
bool AppendWithRetry(Program& program, const std::string& path, std::string_view line,
                     std::string_view header);

}  // namespace tavo
