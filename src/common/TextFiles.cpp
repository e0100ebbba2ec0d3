#include "common/TextFiles.h"

#include <fstream>
#include <system_error>

#include "common/Text.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

bool WriteAll(const fs::path& path, const std::vector<std::string>& lines, std::ios::openmode mode) {
    std::ofstream out(path, mode | std::ios::binary);
    if (!out) return false;
    for (const std::string& line : lines) {
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.write("\r\n", 2);
    }
    out.close();
    return !out.fail();
}

}  // namespace

std::optional<std::vector<std::string>> TextFiles::ReadLines(std::string_view path) const {
    const fs::path file = m_mapper.Map(path);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool TextFiles::WriteLines(std::string_view path, const std::vector<std::string>& lines) const {
    return WriteAll(m_mapper.Map(path), lines, std::ios::out | std::ios::trunc);
}

bool TextFiles::AppendLines(std::string_view path, const std::vector<std::string>& lines) const {
    return WriteAll(m_mapper.Map(path), lines, std::ios::out | std::ios::app);
}

bool TextFiles::FileExists(std::string_view path) const {
    std::error_code error;
    return fs::is_regular_file(m_mapper.Map(path), error);
}

bool TextFiles::FolderExists(std::string_view path) const {
    std::error_code error;
    return fs::is_directory(m_mapper.Map(path), error);
}

bool TextFiles::FolderHasFile(std::string_view path) const {
    std::error_code error;
    const fs::path folder = m_mapper.Map(path);
    if (!fs::is_directory(folder, error)) return false;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) return true;
    return false;
}

bool TextFiles::FolderHasFileNamed(std::string_view folder, std::string_view name) const {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += '\\';
    return FileExists(joined + std::string(name));
}

bool TextFiles::CreateFolders(std::string_view path) const {
    std::error_code error;
    const fs::path folder = m_mapper.Map(path);
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error);
}

bool TextFiles::Rename(std::string_view from, std::string_view to) const {
    std::error_code error;
    fs::rename(m_mapper.Map(from), m_mapper.Map(to), error);
    return !error;
}

}  // namespace tavo
