#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tavo::sql {

// A failed SQLite call: the primary result code and SQLite's own words for it.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    int Code() const { return m_code; }
    // Locked, damaged or not a database: the file cannot be used, as opposed to a write that failed.
    bool Unusable() const;

private:
    int m_code;
};

// One connection, closed by the destructor.
class Database {
public:
    enum class Mode { ReadOnly, ReadWriteCreate };
    Database(const std::filesystem::path& file, Mode mode, const char* vfs = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Execute(const char* sql);  // statements without parameters or results
    long long LastInsertId() const;
    // Copies this whole database into to in one step of SQLite's online backup.
    void CopyInto(Database& to);
    sqlite3* Handle() const { return m_db; }
    [[noreturn]] void Fail(int code) const;

private:
    sqlite3* m_db = nullptr;
};

// One prepared statement; values only ever reach SQL through Bind.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);  // 1-based, as SQLite counts
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::optional<std::string>& text);
    Statement& Bind(int index, std::optional<double> value);
    Statement& Bind(int index, long long value);
    Statement& BindNull(int index);
    // Binds the parameter after the one bound last (the first after Reset).
    template <typename Value>
    Statement& Next(const Value& value) {
        return Bind(++m_next, value);
    }
    bool Step();  // true while a row is there
    void Run();   // steps to the end and resets, for the next binding
    void Reset();

    bool IsNull(int column) const;
    std::string Text(int column) const;
    std::optional<double> Real(int column) const;
    long long Integer(int column) const;

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_next = 0;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database& m_db;
    bool m_open = true;
};

// What an older program's database may lack: a table or view of that name, a table's column.
bool HasObject(Database& db, const std::string& name);
bool HasColumn(Database& db, const std::string& table, const std::string& column);
// Adds the column unless the table has it (NULL in the rows there already).
void AddColumn(Database& db, const std::string& table, const std::string& column, const std::string& declaration);

}  // namespace tavo::sql
