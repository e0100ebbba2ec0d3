#include "cruisedb/Sqlite.h"

#include <sqlite3.h>

namespace tavo::sql {
namespace {

// SQLite's NOFOLLOW refuses a link anywhere in the path, so a home reached through a link would
// never get its database: the folders are resolved first, and only a link at the file's own name
// is refused.
std::filesystem::path WithFoldersResolved(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(file.has_parent_path() ? file.parent_path() : ".", error);
    return error ? file : folder / file.filename();
}

}  // namespace

bool Error::Unusable() const {
    const int primary = m_code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CORRUPT ||
           primary == SQLITE_NOTADB;
}

Database::Database(const std::filesystem::path& file, Mode mode, const char* vfs) {
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int rc =
        sqlite3_open_v2(WithFoldersResolved(file).c_str(), &m_db, flags | SQLITE_OPEN_NOFOLLOW, vfs);
    if (rc != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error(rc, why);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

Database::~Database() {
    sqlite3_close_v2(m_db);
}

void Database::Fail(int code) const {
    throw Error(code, sqlite3_errmsg(m_db));
}

void Database::Execute(const char* sql) {
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc);
}

long long Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

void Database::CopyInto(Database& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.m_db, "main", m_db, "main");
    if (!backup) to.Fail(sqlite3_errcode(to.m_db));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) throw Error(stepped, sqlite3_errstr(stepped));
    if (finished != SQLITE_OK) to.Fail(finished);
}

Statement::Statement(Database& db, std::string_view sql) : m_db(db) {
    const int rc =
        sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) db.Fail(rc);
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement& Statement::Bind(int index, std::string_view text) {
    const int rc =
        sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) m_db.Fail(rc);
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& text) {
    return text ? Bind(index, std::string_view(*text)) : BindNull(index);
}

Statement& Statement::Bind(int index, std::optional<double> value) {
    if (!value) return BindNull(index);
    const int rc = sqlite3_bind_double(m_stmt, index, *value);
    if (rc != SQLITE_OK) m_db.Fail(rc);
    return *this;
}

Statement& Statement::Bind(int index, long long value) {
    const int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK) m_db.Fail(rc);
    return *this;
}

Statement& Statement::BindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt, index);
    if (rc != SQLITE_OK) m_db.Fail(rc);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3_reset(m_stmt);
    m_db.Fail(rc);
}

void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    m_next = 0;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const {
    const auto* text = sqlite3_column_text(m_stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
                : std::string();
}

std::optional<double> Statement::Real(int column) const {
    if (IsNull(column)) return std::nullopt;
    return sqlite3_column_double(m_stmt, column);
}

long long Statement::Integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (m_open) sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    m_db.Execute("COMMIT");
    m_open = false;
}

bool HasObject(Database& db, const std::string& name) {
    Statement find(db, "SELECT 1 FROM sqlite_master WHERE name = ?1");
    find.Bind(1, name);
    return find.Step();
}

bool HasColumn(Database& db, const std::string& table, const std::string& column) {
    Statement find(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2");
    find.Bind(1, table).Bind(2, column);
    return find.Step();
}

void AddColumn(Database& db, const std::string& table, const std::string& column, const std::string& declaration) {
    if (!HasColumn(db, table, column))
        db.Execute(("ALTER TABLE " + table + " ADD COLUMN " + column + " " + declaration).c_str());
}

}  // namespace tavo::sql
