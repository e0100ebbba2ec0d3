#include "output/PreviousStationFile.h"

#include "common/Text.h"

namespace tavo {
namespace {

constexpr std::string_view kBase = "Base";

// Two saves within one second would give the same stamp: the second never replaces the first.
std::string Untaken(const TextFiles& files, const std::string& name) {
    if (!files.FileExists(name)) return name;
    for (int n = 2;; ++n) {
        const std::string numbered = name + "-" + std::to_string(n);
        if (!files.FileExists(numbered)) return numbered;
    }
}

}  // namespace

std::string SaveStamp(const DateTime& now) {
    std::string stamp;
    for (char c : ShortDate(now) + " " + LongTime(now))
        if (c != ' ' && c != ':' && c != '/') stamp += c;
    return stamp;
}

KeepPlan PlanKeptFiles(const TextFiles& files, const std::string& loadedPath, const std::string& stamp) {
    KeepPlan plan;
    std::string path = loadedPath;
    const bool loadedIsCopy = Contains(path, kBase);
    if (files.FileExists(path) && !loadedIsCopy) {
        const std::string base = path + std::string(kBase);
        plan.files.push_back({path, files.FileExists(base) ? Untaken(files, path + stamp) : base, true});
        plan.stationPath = path;
        return plan;
    }
    if (files.FileExists(path)) plan.files.push_back({path, Untaken(files, path + stamp), false});
    if (loadedIsCopy) {
        path = ReplaceAll(path, kBase, "");
        if (files.FileExists(path)) plan.files.push_back({path, Untaken(files, path + stamp), true});
    }
    plan.stationPath = path;
    return plan;
}

bool KeepFiles(const TextFiles& files, const std::vector<KeptFile>& kept) {
    for (const KeptFile& file : kept)
        if (!(file.copy ? files.CopyFile(file.from, file.to) : files.Rename(file.from, file.to)))
            return false;
    return true;
}

}  // namespace tavo
