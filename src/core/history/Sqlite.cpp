#include "core/history/Sqlite.h"

#include <cstring>

#include <sqlite3.h>

namespace veltaro {

namespace {

std::string last_error(sqlite3* db) {
    if (!db) return "out of memory";
    std::string cause = sqlite3_errmsg(db);
    // "unable to open database file" and "disk I/O error" alone hide why (a
    // full disk, a file-size limit); the OS reason tells it.
    const int primary = sqlite3_errcode(db) & 0xff;
    // Extended result codes keep the primary code in the low byte, hence the mask: 778
    // (SQLITE_IOERR_WRITE) & 0xff is 10, SQLITE_IOERR.
    const bool os_failure = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL;
    if (int err = sqlite3_system_errno(db); err != 0 && os_failure)
        cause += std::string(" (") + std::strerror(err) + ")";
    return cause;
}

int last_code(sqlite3* db) { return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM; }

// A file name as an SQLite URI: every byte but the unreserved ones and "/"
// percent-encoded, so that "?", "#" and "%" in a name stay part of it. An
// absolute path follows an empty authority, so that one starting with "//"
// is not read as a host.
std::string file_uri(const std::string& path) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out = path.starts_with('/') ? "file://" : "file:";
    for (unsigned char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    return out;
}

} // namespace

bool SqliteError::cannot_write() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_PERM;
}

SqliteConnection::SqliteConnection(std::string path, SqliteAccess access) : path_(std::move(path)) {
    int rc = SQLITE_OK;
    switch (access) {
    case SqliteAccess::ReadWrite:
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        break;
    case SqliteAccess::ReadOnly:
        rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        break;
    case SqliteAccess::Snapshot:
        rc = sqlite3_open_v2((file_uri(path_) + "?immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        break;
    }
    if (rc != SQLITE_OK) {
        std::string cause = last_error(db_);
        const int code = last_code(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(path_, cause, code);
    }
    sqlite3_extended_result_codes(db_, 1);
}

SqliteConnection::~SqliteConnection() {
    // close_v2 defers the close until every statement is finalized; all of ours are RAII.
    sqlite3_close_v2(db_);
}

void SqliteConnection::exec(const std::string& sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return;
    std::string cause = message ? message : last_error(db_);
    sqlite3_free(message);
    throw SqliteError(path_, cause, rc);
}

void SqliteConnection::fail() const { throw SqliteError(path_, last_error(db_), last_code(db_)); }

SqliteStatement::SqliteStatement(const SqliteConnection& conn, std::string_view sql) : conn_(conn) {
    // The length is passed explicitly, so the SQL text needs no terminating zero.
    if (sqlite3_prepare_v3(conn.handle(), sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        conn.fail();
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::check(int rc) const {
    if (rc != SQLITE_OK) conn_.fail();
}

void SqliteStatement::bind(int index, std::int64_t value) { check(sqlite3_bind_int64(stmt_, index, value)); }
void SqliteStatement::bind(int index, double value) { check(sqlite3_bind_double(stmt_, index, value)); }
void SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away after the
    // call.
    check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}
// Saves the copy: the text must stay alive and unchanged until the parameter is bound again or the
// statement is finalized. reset() does not release it.
void SqliteStatement::bind_static(int index, std::string_view text) {
    check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
}
void SqliteStatement::bind_null(int index) { check(sqlite3_bind_null(stmt_, index)); }

// True means a row is ready for the column readers, false that the statement has finished. Any
// other result, a busy database included, throws.
bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    conn_.fail();
}

// The return code is ignored because it only repeats the error of the last step, which step() has
// already thrown. Bound values survive a reset.
void SqliteStatement::reset() { sqlite3_reset(stmt_); }

std::int64_t SqliteStatement::column_int64(int index) const { return sqlite3_column_int64(stmt_, index); }

std::string SqliteStatement::column_text(int index) const {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    // The byte count is asked for after the text, so it measures the UTF-8 form and keeps embedded
    // zeros. SQL NULL becomes an empty string.
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(stmt_, index))) : std::string();
}

// If the begin statement fails, the constructor throws and no ROLLBACK is sent.
SqliteTransaction::SqliteTransaction(SqliteConnection& conn, const char* begin) : conn_(conn) { conn_.exec(begin); }

SqliteTransaction::~SqliteTransaction() {
    if (!open_) return;
    // Some failures (a full disk, for one) end the transaction themselves; the
    // ROLLBACK then reports "no transaction is active", which is fine to ignore.
    sqlite3_exec(conn_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    conn_.exec("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
    open_ = false;
}

std::string quote_identifier(std::string_view name) {
    std::string out;
    out.reserve(name.size() + 2);
    out += '"';
    for (char c : name) {
        // An inner quote is doubled, so a"b becomes "a""b" and cannot end the identifier early.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace veltaro
