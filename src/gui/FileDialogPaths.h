#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

#include "common/Paths.h"

namespace tavo {

// "Chl Data Files (Chl*)|Chl*" as Qt name filters: "Chl Data Files (Chl*)".
QStringList NameFiltersOf(std::string_view filter);
// The folder to open a file dialog in: the mapped folder, or its nearest existing parent.
QString DialogFolder(const PathMapper& mapper, std::string_view folder);
// A chosen file as the program writes paths: "X:\..." below a drive folder, "c:\tavo\..." below
// the program home, else the native path.
std::string ProgramPathOf(const PathMapper& mapper, const QString& nativePath);

}  // namespace tavo
