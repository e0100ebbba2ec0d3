#include "common/Paths.h"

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

fs::path ResolveCaseInsensitive(const fs::path& base, std::string_view rest) {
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
            bool found = false;
            if (fs::is_directory(result, error)) {
                const std::string wanted = Upper(part);
                for (const auto& entry : fs::directory_iterator(result, error)) {
                    if (Upper(entry.path().filename().string()) == wanted) {
                        exact = entry.path();
                        found = true;
                        break;
                    }
                }
            }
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
        return ResolveCaseInsensitive(m_home, std::string_view(text).substr(7));
    }
    if (IsDriveText(text)) {
        const char letter =
            static_cast<char>(text[0] >= 'A' && text[0] <= 'Z' ? text[0] - 'A' + 'a' : text[0]);
        return ResolveCaseInsensitive(m_drives / std::string(1, letter), std::string_view(text).substr(2));
    }
    if (!text.empty() && (text[0] == '/' || text[0] == '\\')) return ResolveCaseInsensitive("/", text);
    // A relative path belongs to the program home, wherever the program was started from.
    return ResolveCaseInsensitive(m_home, text);
}

}  // namespace tavo
