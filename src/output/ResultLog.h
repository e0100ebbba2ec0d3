#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kResultLogHeader =
    "     TUBE NISK DEPTH  FILV EXTV    Rb      Ra     CHLA    PHAEO     AR   QC";
inline constexpr std::string_view kResultLogRule =
    "    ==========================================================================";

// The texts of one computed row in the order of the log line: V#, S#, Dpt, FilV, ExV, Rb, Ra, Chla,
// Phaeo, AcidR, QC.
using ResultTexts = std::array<std::string, 11>;

// The texts right-justified to their widths (4, 6, 6, 6, 5, 8, 8, 8, 7, 7, 5) and joined.
std::string ResultLogLine(const ResultTexts& texts);

// Appends the line to BackupResultLog, creating it with the header and the rule first. A failed
// write asks to try again; Cancel goes on without the line (the results stay in the table).
void AppendResultLine(Program& program, const std::string& line);

}  // namespace tavo
