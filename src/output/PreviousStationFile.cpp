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

// The folder part stays as named: a data folder may carry the word too (Q:\DataBase\...).
std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

bool NameContainsBase(const std::string& path) {
    return path.find(kBase, NameStart(path)) != std::string::npos;
}

std::string WithoutBaseInName(const std::string& path) {
    const std::size_t start = NameStart(path);
    return path.substr(0, start) + ReplaceAll(path.substr(start), kBase, "");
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
    const bool loadedIsCopy = NameContainsBase(path);
    if (files.FileExists(path) && !loadedIsCopy) {
        const std::string base = path + std::string(kBase);
        plan.files.push_back({path, files.FileExists(base) ? Untaken(files, path + stamp) : base, true});
        plan.stationPath = path;
        return plan;
    }
    if (files.FileExists(path)) plan.files.push_back({path, Untaken(files, path + stamp), false});
    if (loadedIsCopy) {
        path = WithoutBaseInName(path);
        if (files.FileExists(path)) plan.files.push_back({path, Untaken(files, path + stamp), true});
    }
    plan.stationPath = path;
    return plan;
}

// A second name costs no bytes and no sync: the file's bytes are on the disk already. A share
// without such names gets a copy.
bool KeepFile(const TextFiles& files, const KeptFile& file) {
    if (!file.copy) return files.Rename(file.from, file.to);
    return files.LinkFile(file.from, file.to) || files.CopyFile(file.from, file.to);
}

bool KeepFiles(const TextFiles& files, const std::vector<KeptFile>& kept) {
    for (const KeptFile& file : kept)
        if (!KeepFile(files, file)) return false;
    return true;
}

}  // namespace tavo
