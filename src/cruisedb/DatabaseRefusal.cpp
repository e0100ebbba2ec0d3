/*
 * Decides whether a path may be used as a cruise database, and throws a DatabaseRefused with a
 * reason and a remedy when it may not. The checks run from the path itself through its folder and
 * permissions to the contents, so SQLite opens only an existing, non-empty regular file. Returning
 * normally means that no ground for refusal was found.
 */
#include "cruisedb/DatabaseRefusal.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "cruisedb/CruiseSchema.h"

namespace fs = std::filesystem;

namespace tavo {
namespace {

constexpr const char* kOtherFile = "give --cruise-db a file of its own";

// Only a lasting refusal counts: a share that does not answer now may answer at the next try.
bool Unwritable(const fs::path& path, std::string& why) {
    // errno means something only after access has failed. A missing path gives ENOENT and so is no
    // refusal.
    if (::access(path.c_str(), W_OK) == 0 || (errno != EACCES && errno != EROFS)) return false;
    why = std::generic_category().message(errno);
    return true;
}

}  // namespace

// Being an sql::Error, this also reaches handlers that know only the base class.
DatabaseRefused::DatabaseRefused(const std::string& what, std::string remedy)
    : sql::Error(SQLITE_CANTOPEN, what), m_remedy(std::move(remedy)) {}

void RefuseUnwritableDatabase(const fs::path& file) {
    std::error_code error;
    // symlink_status looks at the link itself; following it would make a link to a missing file
    // look like no file at all.
    const fs::file_status status = fs::symlink_status(file, error);
    if (fs::is_symlink(status))
        throw DatabaseRefused("is a symbolic link, which the program does not write through",
                              "remove the link, or give --cruise-db the file it names");
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw DatabaseRefused("is not a file", std::string("move it away, or ") + kOtherFile);
    // A bare file name has an empty parent, for which access would report ENOENT and hide an
    // unwritable current folder. The folder matters because SQLite creates its journal or log
    // beside the database.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string why;
    if (Unwritable(folder, why))
        throw DatabaseRefused("is in the folder " + folder.string() + ", which cannot be written (" + why + ")",
                              std::string("make the folder writable, or ") + kOtherFile);
    // SQLite takes a zero-length file as an empty database, so there are no contents to judge.
    if (!fs::exists(status) || fs::file_size(file, error) == 0) return;
    if (Unwritable(file, why))
        throw DatabaseRefused("cannot be written (" + why + ")",
                              std::string("make the file writable, or ") + kOtherFile);
    // A look through a read-only connection, which neither sets up its log nor checkpoints a
    // log another program left.
    sql::Database look(file, sql::Database::Mode::ReadOnly);
    look.Execute("PRAGMA busy_timeout = 1000");
    // Two scalar subqueries always give exactly one row, so the result of Step needs no test.
    sql::Statement contents(look,
                            "SELECT (SELECT count(*) FROM sqlite_master), (SELECT count(*) FROM sqlite_master "
                            "WHERE type = 'table' AND name IN ('stations', 'sample_rows'))");
    contents.Step();
    const long long objects = contents.Integer(0);
    const long long ownTables = contents.Integer(1);
    sql::Statement versionOf(look, "PRAGMA user_version");
    const long long version = versionOf.Step() ? versionOf.Integer(0) : 0;
    if (objects == 0 && version == 0) return;  // a database begun and never filled
    // ApplyCruiseSchema commits both tables and the version together, so one without the other
    // marks a foreign file. Additional tables do no harm, as only these two names are counted.
    if (ownTables != 2 || version == 0)
        throw DatabaseRefused("is another program's SQLite file, not a cruise database; nothing in it was changed",
                              std::string("move it away, or ") + kOtherFile);
    // Lower versions pass, since ApplyCruiseSchema can upgrade them: with 5 known here, 3 is
    // accepted and 6 refused.
    if (version > kCruiseSchemaVersion)
        throw DatabaseRefused("was written by a newer TAvo (its schema " + std::to_string(version) +
                                  ", this one knows " + std::to_string(kCruiseSchemaVersion) +
                                  "); nothing in it was changed",
                              std::string("save with that TAvo, or ") + kOtherFile);
}

}  // namespace tavo
