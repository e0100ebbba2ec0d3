#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavo {

// Maps the program's Windows path texts onto this machine: "c:\tavo\..." to the program home,
// "X:\rest" to DRIVES/x/rest, anything else to a native path with "\" turned into "/".
// Existing files and folders are matched without regard to case, component by component.
class PathMapper {
public:
    PathMapper() = default;
    PathMapper(std::filesystem::path home, std::filesystem::path drives);

    std::filesystem::path Map(std::string_view windowsPath) const;
    const std::filesystem::path& Home() const { return m_home; }
    const std::filesystem::path& Drives() const { return m_drives; }

private:
    std::filesystem::path m_home;
    std::filesystem::path m_drives;
};

// Resolves each component of rest below base, taking an existing entry whose name differs only in case.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& base, std::string_view rest);

}  // namespace tavo
