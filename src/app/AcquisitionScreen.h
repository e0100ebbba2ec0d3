#pragma once

#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kReadmeName = "Readme.txt";
inline constexpr std::string_view kReadmeLine =
    "Do not delete this file, it is used as a placeholder for tavo.exe.";
inline constexpr int kMaxInitials = 14;

// "Run Samples": loads the acquisition screen, runs its set-up and shows the operator login.
// The main menu is hidden unless keepMenu (the configuration editor's "Cancel/Menu").
void OpenAcquisitionScreen(Program& program, bool keepMenu = false);

// The set-up of the open acquisition screen, in its fixed order; the program reset runs it again.
// Ends by showing the operator login without waiting for it.
void SetUpAcquisitionScreen(Program& program);

// Writes "Readme.txt" into the backup folder when it holds none; failures are ignored.
void CheckBackupFolder(Program& program);

}  // namespace tavo
