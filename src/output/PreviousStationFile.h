#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/DateTime.h"
#include "common/TextFiles.h"

namespace tavo {

// The date and time a kept station file is named by: the short date and the long time with every
// blank, ":" and "/" removed (7/10/2007 2:05:33 PM gives 710200720533PM).
std::string SaveStamp(const DateTime& now);

// One file set aside before the save writes the station file. A copy keeps the file itself in
// place until the new one replaces it, so the station is never without its file.
struct KeptFile {
    std::string from;
    std::string to;
    bool copy =
        false;  // kept under a second name, or copied (the station file about to be replaced), else renamed
};

// How the previous station file is kept, and the station file the save writes (loadedPath
// without "Base"). The first save of a station keeps the loaded file as loadedPath + "Base";
// later ones add the stamp; a station reloaded from its created copy gives the copy and the
// station file the stamp. A stamped name already taken gets "-2", "-3", ... behind the stamp.
struct KeepPlan {
    std::vector<KeptFile> files;
    std::string stationPath;
};
KeepPlan PlanKeptFiles(const TextFiles& files, const std::string& loadedPath, const std::string& stamp);

// Sets one file of a plan aside: a copy is a second name for the file, or a copy where the file
// system has no second names.
bool KeepFile(const TextFiles& files, const KeptFile& file);
// Sets the files of the plan aside in order; false at the first that could not be.
bool KeepFiles(const TextFiles& files, const std::vector<KeptFile>& kept);

}  // namespace tavo
