#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Paths.h"

namespace tavo {

// Text files of the program: bytes in Windows-1252, lines written with CR LF and read with or
// without the CR. Every call opens, reads or writes, and closes its file; nothing stays open.
class TextFiles {
public:
    TextFiles() = default;
    explicit TextFiles(PathMapper mapper) : m_mapper(std::move(mapper)) {}

    std::optional<std::vector<std::string>> ReadLines(std::string_view path) const;
    bool WriteLines(std::string_view path, const std::vector<std::string>& lines) const;  // replaces the file
    bool AppendLines(std::string_view path, const std::vector<std::string>& lines) const;  // creates it when missing
    bool AppendLine(std::string_view path, std::string_view line) const { return AppendLines(path, {std::string(line)}); }

    bool FileExists(std::string_view path) const;
    bool FolderExists(std::string_view path) const;
    bool FolderHasFile(std::string_view path) const;
    bool FolderHasFileNamed(std::string_view folder, std::string_view name) const;
    bool CreateFolders(std::string_view path) const;
    bool Rename(std::string_view from, std::string_view to) const;
    // Replaces to with the bytes of from, whole or not at all; from stays.
    bool CopyFile(std::string_view from, std::string_view to) const;

    std::string NativePath(std::string_view path) const { return m_mapper.Map(path).string(); }
    const PathMapper& Mapper() const { return m_mapper; }

private:
    PathMapper m_mapper;
};

}  // namespace tavo
