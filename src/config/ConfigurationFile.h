#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kCfgMissingQuestion = "Missing cfg file! Do you want to look for it?";
inline constexpr std::string_view kCfgMissingTitle = "CFG file missing!";
inline constexpr std::string_view kCfgWillBeCreated =
    "Tavo.cfg will be created after you fill-out the StaInfo boxes.";
inline constexpr std::string_view kCfgNotFound =
    "Unable to find tavo.cfg!  One will be created after you fill-out the StaInfo form.";
inline constexpr std::string_view kCfgFileFilter = "cfg Files (*.cfg)|*.cfg";
inline constexpr std::string_view kCfgUnreadableTitle = "CFG file unreadable!";
inline std::string CfgUnreadableText(const std::string& why) {
    return "c:\\tavo\\tavo.cfg is there but cannot be read (" + why +
           "). TAvo ends and leaves the file as it is: make it readable, then start TAvo again.";
}

// The folder settings (lines 3, 4 and 5) are read 30 characters wide: a longer path would be cut to
// another folder. Says which lines hold one; empty when none does.
std::string OverlongFolderText(const Configuration& configuration);
inline constexpr std::string_view kOverlongFolderTitle = "Folder setting too long";

// Reads tavo.cfg into program.configuration. A missing file leads to the question whether to
// look for it: a chosen file is read (and reaches tavo.cfg only at the next save), otherwise the
// template is written. Lines the file does not hold keep their previous text. A folder setting longer
// than its field is said (OverlongFolderText). A tavo.cfg that is
// there but cannot be read is said so, and the program ends without writing over it.
void LoadConfiguration(Program& program);

// Sets all 41 lines to the built-in template and saves it.
void CreateDefaultConfiguration(Program& program);

// Writes lines 0..40 to tavo.cfg, replacing it. A failed write asks to try again (OK) or to go on
// without it (Cancel); returns whether the file was written.
bool SaveConfiguration(Program& program);

// "c:\tavo\tavo." + processing number.
std::string ConfigurationHistoryPath(std::string_view procNumber);

// Appends a copy of tavo.cfg, as it is on disk, to the history file of the processing number;
// nothing when tavo.cfg does not exist. Returns false only when the copy could not be written.
bool AppendConfigurationHistory(Program& program, std::string_view procNumber);
// The same for the station's own processing number.
bool AppendConfigurationHistory(Program& program);

}  // namespace tavo
