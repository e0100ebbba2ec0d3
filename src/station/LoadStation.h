#pragma once

#include <string>
#include <string_view>

#include "model/Program.h"

namespace tavo {

inline constexpr std::string_view kBaseFileNotFoundTitle = "Base File Not Found!";
inline constexpr std::string_view kNoLaterBaseFileTitle = "No Later Base File";
inline constexpr std::string_view kBaseFileNotLoadedTitle = "Base File Not Loaded!";
inline constexpr std::string_view kChlFilter = "Chl Files (chl*)|chl*";

// Loads the station whose base file is path into the station table, names its files, imports the
// CTD files and shows the standards averages. A missing (or unusable) file asks whether to create it,
// search for another or try the next processing number; path then names the file loaded.
// True when a file was loaded; false when the creation form was opened instead.
bool LoadStation(Program& program, std::string& path);

}  // namespace tavo
