#include "common/Paths.h"

#include <optional>
#include <system_error>
#include <vector>

#include "common/Cp1252.h"
#include "common/Text.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

std::vector<std::string> Components(std::string_view rest) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

bool IsDriveText(std::string_view text) {
    return text.size() >= 2 && text[1] == ':' &&
           ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

}  // namespace

PathMapper::PathMapper(fs::path home, fs::path drives)
    : m_home(std::move(home)), m_drives(std::move(drives)) {}

void PathMapper::KeepListings(bool keep) const {
    m_listings->kept = keep;
    m_listings->folders.clear();
}

namespace {

// The entry of folder whose name is wanted (in capitals), listed anew or from listings.
std::optional<fs::path> EntryNamed(const fs::path& folder, const std::string& wanted,
                                   FolderListings* listings) {
    std::error_code error;
    if (listings && listings->kept) {
        auto at = listings->folders.find(folder);
        if (at == listings->folders.end()) {
            std::map<std::string, std::string> names;
            if (fs::is_directory(folder, error))
                for (const auto& entry : fs::directory_iterator(folder, error)) {
                    const std::string name = entry.path().filename().string();
                    names.emplace(Upper(name), name);  // the first of names equal but for case, as below
                }
            at = listings->folders.emplace(folder, std::move(names)).first;
        }
        const auto name = at->second.find(wanted);
        if (name == at->second.end()) return std::nullopt;
        return folder / name->second;
    }
    if (!fs::is_directory(folder, error)) return std::nullopt;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (Upper(entry.path().filename().string()) == wanted) return entry.path();
    return std::nullopt;
}

}  // namespace

fs::path ResolveCaseInsensitive(const fs::path& base, std::string_view rest, FolderListings* listings) {
    fs::path result = base;
    int depth = 0;
    bool resolving = true;
    for (const std::string& part : Components(rest)) {
        if (part == ".") continue;
        if (part == "..") {
            // As on a drive, ".." at the top stays there: a path never leaves its base.
            if (depth > 0) {
                result = result.parent_path();
                --depth;
            }
            continue;
        }
        ++depth;
        fs::path exact = result / part;
        std::error_code error;
        if (resolving && !fs::exists(exact, error)) {
            const auto found = EntryNamed(result, Upper(part), listings);
            if (found) exact = *found;
            // New files take the case written; nothing below a missing folder can exist.
            if (!found) resolving = false;
        }
        result = exact;
    }
    return result;
}

fs::path PathMapper::Map(std::string_view windowsPath) const {
    // The program's texts are Windows-1252; names on this machine are UTF-8.
    const std::string text = Cp1252ToUtf8(Trim(windowsPath));
    const std::string upper = Upper(text);
    if (upper == "C:\\TAVO" || StartsWith(upper, "C:\\TAVO\\") || StartsWith(upper, "C:/TAVO/")) {
        return ResolveCaseInsensitive(m_home, std::string_view(text).substr(7), m_listings.get());
    }
    if (IsDriveText(text)) {
        const char letter =
            static_cast<char>(text[0] >= 'A' && text[0] <= 'Z' ? text[0] - 'A' + 'a' : text[0]);
        return ResolveCaseInsensitive(m_drives / std::string(1, letter), std::string_view(text).substr(2),
                                      m_listings.get());
    }
    if (!text.empty() && (text[0] == '/' || text[0] == '\\'))
        return ResolveCaseInsensitive("/", text, m_listings.get());
    // A relative path belongs to the program home, wherever the program was started from.
    return ResolveCaseInsensitive(m_home, text, m_listings.get());
}

}  // namespace tavo
