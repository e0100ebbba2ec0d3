#pragma once

#include <filesystem>
#include <string>

#include "cruisedb/Sqlite.h"

namespace tavo {

// A cruise database file this program will never write, however often it tries: another program's
// SQLite file, one of a newer program, a read-only file or folder, a link at its name. what() says
// what the file is, as words after its path ("is another program's SQLite file"); Remedy() what the
// analyst can do instead.
class DatabaseRefused : public sql::Error {
public:
    DatabaseRefused(const std::string& what, std::string remedy);
    const std::string& Remedy() const { return m_remedy; }

private:
    std::string m_remedy;
};

// Throws DatabaseRefused for such a file before anything in it or beside it is changed; returns for
// a file that is missing, empty or a cruise database of this program's schema or an older one.
void RefuseUnwritableDatabase(const std::filesystem::path& file);

}  // namespace tavo
