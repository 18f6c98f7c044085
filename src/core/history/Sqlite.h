#pragma once
// Thin RAII handles over the SQLite C API. Every failure throws SqliteError,
// which names the database file and SQLite's reason; destructors never throw.
// The repository turns SqliteError into the user's message.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace veltaro {

class SqliteError : public std::runtime_error {
public:
    SqliteError(std::string path, std::string cause, int code = 0)
        : std::runtime_error(path + ": " + cause), path_(std::move(path)), cause_(std::move(cause)), code_(code) {}
    const std::string& path() const { return path_; }
    const std::string& cause() const { return cause_; }
    // SQLite's extended result code; 0 when there was no connection to ask.
    int code() const { return code_; }
    // The file or its folder cannot take a write (no permission, a read-only
    // file system, a full disk, a file-size limit): reading may still work.
    bool cannot_write() const;

private:
    std::string path_, cause_;
    int code_;
};

// How a connection opens its file.
enum class SqliteAccess {
    ReadWrite,  // reading and writing, creating the file when missing
    ReadOnly,   // reading only, with the shared index of the write-ahead log
    // Reading only, without locks and without the log or its index: for a file
    // that no other program changes and whose log holds nothing.
    Snapshot,
};

class SqliteConnection {
public:
    // Opens the file as `access` says. An existing file is never truncated: a
    // file that is not a database fails at the first statement.
    explicit SqliteConnection(std::string path, SqliteAccess access = SqliteAccess::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& path() const { return path_; }
    void exec(const std::string& sql);
    // Throws SqliteError with the connection's last error.
    [[noreturn]] void fail() const;

private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

class SqliteStatement {
public:
    SqliteStatement(const SqliteConnection& conn, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* handle() const { return stmt_; }
    // Parameters count from 1. Text bound with bind_static must outlive the next step().
    void bind(int index, std::int64_t value);
    void bind(int index, double value);
    void bind(int index, std::string_view text);
    void bind_static(int index, std::string_view text);
    void bind_null(int index);
    // True while a row is available; false when the statement is done.
    bool step();
    void reset();

    std::int64_t column_int64(int index) const;
    std::string column_text(int index) const;

private:
    void check(int rc) const;
    const SqliteConnection& conn_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN ... COMMIT; anything that leaves the scope before commit() rolls back,
// so a failure midway leaves the database as it was.
class SqliteTransaction {
public:
    SqliteTransaction(SqliteConnection& conn, const char* begin = "BEGIN IMMEDIATE");
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteConnection& conn_;
    bool open_ = true;
};

// An SQL identifier: in double quotes, an inner double quote written twice.
std::string quote_identifier(std::string_view name);

} // namespace veltaro
