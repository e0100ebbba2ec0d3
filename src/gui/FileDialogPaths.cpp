#include "gui/FileDialogPaths.h"

#include <cctype>
#include <filesystem>

#include "common/Cp1252.h"
#include "gui/QtText.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

QString QtPattern(QString pattern) {
    pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
    return pattern.trimmed();
}

// rest below base in Windows form, or false when path is not below base.
bool Below(const fs::path& base, const fs::path& path, std::string& rest) {
    std::error_code error;
    const fs::path b = fs::weakly_canonical(base, error);
    if (error || b.empty()) return false;
    const fs::path relative = path.lexically_relative(b);
    if (relative.empty() || *relative.begin() == "..") return false;
    rest.clear();
    for (const fs::path& part : relative) {
        if (part == ".") continue;
        if (!rest.empty()) rest += '\\';
        rest += part.string();
    }
    return true;
}

}  // namespace

QStringList NameFiltersOf(std::string_view filter) {
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = QtPattern(parts[i + 1]);
        const QString wrapped = QStringLiteral("(") + pattern + QStringLiteral(")");
        filters << (description.endsWith(wrapped) ? description
                                                  : description + QStringLiteral(" ") + wrapped);
    }
    if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
    return filters;
}

QString DialogFolder(const PathMapper& mapper, std::string_view folder) {
    fs::path path = mapper.Map(folder);
    std::error_code error;
    while (!path.empty() && !fs::is_directory(path, error)) {
        const fs::path parent = path.parent_path();
        if (parent == path) break;
        path = parent;
    }
    return QString::fromStdString(path.string());
}

std::string ProgramPathOf(const PathMapper& mapper, const QString& nativePath) {
    std::error_code error;
    const fs::path path = fs::weakly_canonical(fs::path(nativePath.toStdString()), error);
    std::string rest;
    if (!error && Below(mapper.Drives(), path, rest)) {
        const std::string::size_type slash = rest.find('\\');
        const std::string drive = rest.substr(0, slash);
        if (drive.size() == 1 && std::isalpha(static_cast<unsigned char>(drive[0]))) {
            const std::string inside = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
            return Utf8ToCp1252(std::string(1, static_cast<char>(std::toupper(drive[0]))) + ":\\" + inside);
        }
    }
    if (!error && Below(mapper.Home(), path, rest)) return Utf8ToCp1252("c:\\tavo\\" + rest);
    return Utf8ToCp1252(nativePath.toStdString());
}

}  // namespace tavo
