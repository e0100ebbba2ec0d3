#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tavo {

// Maps the program's Windows path texts onto this machine: "c:\tavo\..." to the program home,
// "X:\rest" to DRIVES/x/rest, anything else to a native path with "\" turned into "/".
// Existing files and folders are matched without regard to case, component by component.
// The names of folders, each listed once and kept: a run that looks up many names in folders it
// does not change (a rebuild of the cruise database) matches them without listing a folder again
// for every name that is missing.
struct FolderListings {
    bool kept = false;
    // folder -> name in capitals -> the name as it is
    std::map<std::filesystem::path, std::map<std::string, std::string>> folders;
};

class PathMapper {
public:
    PathMapper() = default;
    PathMapper(std::filesystem::path home, std::filesystem::path drives);

    std::filesystem::path Map(std::string_view windowsPath) const;
    // From here on (and in every copy of this mapper) each folder is listed once, until
    // KeepListings(false); for runs that change nothing in the folders they look in.
    void KeepListings(bool keep) const;
    const std::filesystem::path& Home() const { return m_home; }
    const std::filesystem::path& Drives() const { return m_drives; }

private:
    std::filesystem::path m_home;
    std::filesystem::path m_drives;
    std::shared_ptr<FolderListings> m_listings = std::make_shared<FolderListings>();
};

// While it lives, the mapper's folders are listed once each.
class ListingsKept {
public:
    explicit ListingsKept(const PathMapper& mapper) : m_mapper(mapper) { m_mapper.KeepListings(true); }
    ~ListingsKept() { m_mapper.KeepListings(false); }
    ListingsKept(const ListingsKept&) = delete;
    ListingsKept& operator=(const ListingsKept&) = delete;

private:
    const PathMapper& m_mapper;
};

// Resolves each component of rest below base, taking an existing entry whose name differs only in
// case; listings, when given and kept, holds the folders' names listed so far.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& base, std::string_view rest,
                                             FolderListings* listings = nullptr);

}  // namespace tavo
