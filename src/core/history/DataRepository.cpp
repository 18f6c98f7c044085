#include "core/history/DataRepository.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/Error.h"
#include "core/data/Values.h"
#include "core/data/WritePermission.h"
#include "core/history/ColumnNameSanitizer.h"
#include "core/history/DatasetTableName.h"
#include "core/history/Sqlite.h"
#include "core/history/StoredColumnBuilder.h"

namespace veltaro {

namespace {

// Several programs may write the history at once (windows, veltaro-cli runs);
// SQLite lets one writer in at a time. A writer waits for the others longer
// than any single save takes (ten million rows take seconds) and longer than a
// queue of them, so a save fails as locked only when another program holds
// the file for minutes.
constexpr int BUSY_TIMEOUT_MS = 5 * 60 * 1000;
// Tidying up after a delete waits for nobody: what it cannot do now is done
// later, by the next checkpoint or reclaim_space().
constexpr int NO_WAIT_MS = 0;
// A big save leaves the write-ahead log as large as its rows; when the log
// starts over it is cut back to this.
constexpr std::int64_t LOG_SIZE_LIMIT = std::int64_t(32) << 20;
constexpr std::int64_t MMAP_BYTES = std::int64_t(1) << 30;
// Rows per INSERT statement: many rows per statement spread the per-statement
// cost of the virtual machine over many rows; SQLite's limit on bound
// parameters caps it for wide tables.
constexpr std::size_t ROWS_PER_INSERT = 256;
// The stored row count only sizes buffers; a damaged count must not make the
// reload reserve absurd amounts of memory.
constexpr std::int64_t MAX_RESERVED_ROWS = std::int64_t(1) << 26;

const char* const CREATE_IMPORTS =
    "CREATE TABLE IF NOT EXISTS imports ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "imported_at TEXT NOT NULL, "
    "file_path TEXT NOT NULL, "
    "dataset_table TEXT NOT NULL, "
    "row_count INTEGER NOT NULL, "
    "column_count INTEGER NOT NULL, "
    "original_columns_json TEXT NOT NULL, "
    "sanitized_columns_json TEXT NOT NULL, "
    "sheet_name TEXT)";

std::string local_time_text(std::time_t t, const char* layout) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::size_t n = std::strftime(buf, sizeof buf, layout, &tm);
    return std::string(buf, n);
}

std::time_t now_of(const SaveOptions& options) { return options.now ? options.now() : std::time(nullptr); }

// The declared SQL type of a data-table column; it tells the reload the kind
// of a column that has no value to tell it. Text columns are declared without
// type, so that SQLite keeps each cell's own storage class (numbers mixed with
// words stay numbers and words).
std::string declared_type(Kind kind) {
    switch (kind) {
    case Kind::Integer:
    case Kind::Bool: return " INTEGER";
    case Kind::Float: return " REAL";
    case Kind::DateTime: return " TEXT";
    case Kind::Text: return "";
    }
    return "";
}

// Binds rows [first, first + count) of one column into a multi-row INSERT
// whose parameters run row by row, `stride` per row.
void bind_column(SqliteStatement& st, const Column& col, std::size_t first, std::size_t count, int param, int stride) {
    switch (col.kind()) {
    case Kind::Integer:
        for (std::size_t r = 0; r < count; ++r, param += stride) st.bind(param, col.int_values()[first + r]);
        break;
    case Kind::Bool:
        for (std::size_t r = 0; r < count; ++r, param += stride)
            st.bind(param, std::int64_t(col.bool_values()[first + r] ? 1 : 0));
        break;
    case Kind::Float:
        for (std::size_t r = 0; r < count; ++r, param += stride) {
            double v = col.float_values()[first + r];
            if (std::isnan(v)) st.bind_null(param);
            else st.bind(param, v);
        }
        break;
    case Kind::DateTime:
        for (std::size_t r = 0; r < count; ++r, param += stride) {
            DateTimeUs v = col.int_values()[first + r];
            if (v == MISSING_DATETIME) st.bind_null(param);
            else st.bind(param, std::string_view(datetime_text(v)));
        }
        break;
    case Kind::Text:
        for (std::size_t r = 0; r < count; ++r, param += stride) {
            std::size_t row = first + r;
            switch (col.cell_kind(row)) {
            case CellKind::Missing: st.bind_null(param); break;
            case CellKind::Integer:
            case CellKind::Bool: st.bind(param, col.cell(row).integer); break;
            case CellKind::Float: st.bind(param, col.cell(row).number); break;
            case CellKind::Text:
            case CellKind::DateTime:
            case CellKind::TimeOfDay: st.bind_static(param, col.text_at(row)); break;
            }
        }
        break;
    }
}

std::string insert_sql(const std::string& table, std::size_t columns, std::size_t rows) {
    std::string row = "(";
    for (std::size_t c = 0; c < columns; ++c) row += c ? ",?" : "?";
    row += ")";
    std::string sql = "INSERT INTO " + quote_identifier(table) + " VALUES ";
    sql.reserve(sql.size() + rows * (row.size() + 1));
    for (std::size_t r = 0; r < rows; ++r) {
        if (r) sql += ',';
        sql += row;
    }
    return sql;
}

VeltaroError history_open_failure(const Translator& t, const std::string& path, const std::string& reason) {
    return VeltaroError(t.tr("err_history_open", {{"path", path}, {"error", reason}}));
}

} // namespace

std::string app_dir() {
    const char* home = std::getenv("HOME");
    std::string dir = home && *home ? home : "";
    if (dir.empty())
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) dir = pw->pw_dir;
    return (std::filesystem::path(dir) / ".veltaro").string();
}

std::string default_db_path() { return (std::filesystem::path(app_dir()) / "veltaro.db").string(); }

DataRepository::DataRepository(std::string db_path, const Translator& translator)
    : db_path_(std::move(db_path)), translator_(translator) {
    auto open_failure = [&](const std::string& reason) { return history_open_failure(translator_, db_path_, reason); };
    std::filesystem::path folder = std::filesystem::path(db_path_).parent_path();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) throw open_failure(ec.message());
    // Writing takes the file, its folder, and the log and the log's index
    // beside the file when they are there (a read-only reader may have left
    // them read-only); a file that is not there yet is made in the folder.
    const bool file_there = std::filesystem::is_regular_file(db_path_, ec);
    const bool folder_writable = may_write(folder.empty() ? "." : folder.string());
    const bool file_writable = !file_there || may_write(db_path_);
    if (!folder_writable || !file_writable) {
        _open_for_reading(std::strerror(EACCES));
        return;
    }
    for (const std::string& beside : {db_path_ + "-wal", db_path_ + "-shm"}) {
        const bool beside_writable = !std::filesystem::exists(beside, ec) || may_write(beside);
        if (!beside_writable) {
            _open_for_reading(beside + ": " + std::strerror(EACCES));
            return;
        }
    }
    try {
        conn = std::make_unique<SqliteConnection>(db_path_);
        _init_db();
    } catch (const SqliteError& e) {
        // A file system that takes no write (read-only, full, past a size
        // limit) still lets the history be read; any other failure is the open's.
        if (!e.cannot_write() || !file_there) throw open_failure(e.cause());
        conn.reset();
        // When reading fails too, the first failure says best what is wrong.
        try {
            _open_for_reading(e.cause());
        } catch (const VeltaroError&) {
            throw open_failure(e.cause());
        }
    }
}

void DataRepository::_open_for_reading(const std::string& why_not_writable) {
    assert(!why_not_writable.empty());
    read_only_reason_ = why_not_writable;
    // A reader of a history in WAL mode shares the log's index with the
    // programs that use the file; without it, a read-only connection makes
    // the index and the log itself, read-only like the file, and leaves them
    // behind, where they would keep the history read-only after its file is
    // made writable again. So the index is used only when it is there (or the
    // log holds what the file lacks). Without an index no program has the file
    // open; with nothing in the log the file alone holds every import and is
    // read as it is, without locks: what a program that starts writing later
    // stores is not seen, and a read overlapping its write may fail, but the
    // file is never touched.
    std::error_code ec;
    const std::string log = db_path_ + "-wal";
    const bool log_holds_nothing = !std::filesystem::exists(log, ec) || std::filesystem::file_size(log, ec) == 0;
    const bool index_there = std::filesystem::exists(db_path_ + "-shm", ec);
    std::vector<SqliteAccess> ways;
    if (index_there || !log_holds_nothing) ways.push_back(SqliteAccess::ReadOnly);
    // A full disk that cannot grow the index leaves the file to be read alone.
    if (log_holds_nothing) ways.push_back(SqliteAccess::Snapshot);
    for (std::size_t i = 0; i < ways.size(); ++i) {
        try {
            conn = std::make_unique<SqliteConnection>(db_path_, ways[i]);
            _init_db();
            return;
        } catch (const SqliteError& e) {
            conn.reset();
            const bool another_way = e.cannot_write() && i + 1 < ways.size();
            if (!another_way) throw history_open_failure(translator_, db_path_, e.cause());
        }
    }
}

DataRepository::~DataRepository() = default;

void DataRepository::_refuse_if_read_only() const {
    if (!read_only_reason_.empty())
        throw VeltaroError(translator_.tr("err_history_read_only", {{"path", db_path_}, {"error", read_only_reason_}}));
}

void DataRepository::_fail(const SqliteError& e) const {
    throw VeltaroError(translator_.tr("err_history_sql", {{"path", e.path()}, {"error", e.cause()}}));
}

namespace {

// What an opened file holds already.
struct HistoryLayout {
    bool has_imports = false;
    bool has_column_count = false;
    bool empty_file = false;
    // The workbook sheet of each import: histories of earlier versions lack it.
    bool has_sheet_name = false;
    bool current() const { return has_imports && has_column_count && has_sheet_name; }
};

HistoryLayout read_layout(const SqliteConnection& conn) {
    SqliteStatement st(conn, "SELECT (SELECT COUNT(*) FROM pragma_table_info('imports')), "
                             "(SELECT COUNT(*) FROM pragma_table_info('imports') WHERE name = 'column_count'), "
                             "(SELECT page_count FROM pragma_page_count()), "
                             "(SELECT COUNT(*) FROM pragma_table_info('imports') WHERE name = 'sheet_name')");
    st.step();
    return HistoryLayout{st.column_int64(0) > 0, st.column_int64(1) > 0, st.column_int64(2) == 0,
                         st.column_int64(3) > 0};
}

std::string journal_mode(const SqliteConnection& conn) {
    SqliteStatement st(conn, "PRAGMA journal_mode");
    return st.step() ? st.column_text(0) : std::string();
}

} // namespace

void DataRepository::_init_db() {
    sqlite3_busy_timeout(conn->handle(), BUSY_TIMEOUT_MS);
    // Reading first: an existing history is checked without any lock that
    // could wait for a writer, and a file that is no database fails here,
    // untouched.
    HistoryLayout layout = read_layout(*conn);
    // Reading through a memory map saves a copy of every page on reload.
    conn->exec("PRAGMA mmap_size = " + std::to_string(MMAP_BYTES));
    // A history that is only read stays exactly as it is.
    if (!read_only_reason_.empty()) return;
    // Neither setting touches durability (synchronous writes stay as they are).
    // Large pages cut the per-page cost of the big data tables, incremental
    // auto-vacuum lets a delete give its space back; both take effect only on a
    // new, empty file.
    if (layout.empty_file) {
        conn->exec("PRAGMA page_size = 65536");
        conn->exec("PRAGMA auto_vacuum = INCREMENTAL");
    }
    // WAL lets readers go on while another program writes, and the file
    // remembers it. A file system without shared memory keeps the rollback
    // journal, which works with less sharing, so the outcome is not checked.
    if (journal_mode(*conn) != "wal") conn->exec("PRAGMA journal_mode = WAL");
    conn->exec("PRAGMA journal_size_limit = " + std::to_string(LOG_SIZE_LIMIT));
    if (layout.current()) return;

    SqliteTransaction tx(*conn);
    conn->exec(CREATE_IMPORTS);
    // A table of an older layout lacks column_count (its rows get 0) or
    // sheet_name (its rows keep none). The columns are looked up again inside
    // the transaction (another program may have added them meanwhile), so
    // that a real failure of an ALTER is not mistaken for "the column exists
    // already". Adding a column rewrites no row.
    const HistoryLayout now = read_layout(*conn);
    if (!now.has_column_count) conn->exec("ALTER TABLE imports ADD COLUMN column_count INTEGER NOT NULL DEFAULT 0");
    if (!now.has_sheet_name) conn->exec("ALTER TABLE imports ADD COLUMN sheet_name TEXT");
    tx.commit();
}

std::string DataRepository::sanitize_column_name(const std::string& name, UsedColumnNames& used) {
    return veltaro::sanitize_column_name(name, used);
}

std::string DataRepository::_free_table_name(const std::string& base) {
    // A name is taken by any schema object and by any import row, even one whose
    // table has gone: a new table of that name would hand the old row foreign rows.
    SqliteStatement taken(*conn,
                          "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE "
                          "UNION ALL SELECT 1 FROM imports WHERE dataset_table = ?1 COLLATE NOCASE LIMIT 1");
    std::string name = base;
    for (int n = 2;; ++n) {
        taken.bind(1, std::string_view(name));
        bool used = taken.step();
        taken.reset();
        if (!used) return name;
        name = base + "_" + std::to_string(n);
    }
}

void DataRepository::_write_rows(const std::string& table, const Dataset& data, const SaveOptions& options) {
    std::size_t columns = data.column_count(), rows = data.row_count();
    if (columns == 0 || rows == 0) return;
    std::size_t max_params = std::size_t(sqlite3_limit(conn->handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1));
    std::size_t batch = std::max<std::size_t>(1, std::min(ROWS_PER_INSERT, max_params / columns));
    std::unique_ptr<SqliteStatement> full;
    std::size_t written = 0;
    while (written < rows) {
        std::size_t count = std::min(batch, rows - written);
        std::unique_ptr<SqliteStatement> tail;
        SqliteStatement* st;
        if (count == batch) {
            if (!full) full = std::make_unique<SqliteStatement>(*conn, insert_sql(table, columns, batch));
            st = full.get();
        } else {
            tail = std::make_unique<SqliteStatement>(*conn, insert_sql(table, columns, count));
            st = tail.get();
        }
        for (std::size_t c = 0; c < columns; ++c)
            bind_column(*st, data.column(c), written, count, int(c) + 1, int(columns));
        st->step();
        st->reset();
        written += count;
        if (options.progress) options.progress(written, rows);
    }
}

SavedImport DataRepository::save_dataframe(const std::string& file_path, const Dataset& data, const SaveOptions& options) {
    _refuse_if_read_only();
    // SQLite refuses a table wider than its column limit only after the whole
    // Dataset was sanitized and the statements built; refusing it first costs nothing.
    std::size_t column_limit = std::size_t(sqlite3_limit(conn->handle(), SQLITE_LIMIT_COLUMN, -1));
    bool too_wide = data.column_count() > column_limit;
    if (too_wide)
        throw VeltaroError(translator_.tr("err_history_too_many_columns", {{"columns", count_text(std::int64_t(data.column_count()))},
                                                                            {"limit", count_text(std::int64_t(column_limit))}}));
    SavedImport saved;
    UsedColumnNames used;
    std::vector<std::string> names = data.names();
    saved.mapping.reserve(names.size());
    for (auto& name : names) saved.mapping.emplace_back(name, sanitize_column_name(name, used));
    // One moment names the table and dates the import row, so the two never
    // fall into different seconds.
    const std::time_t moment = now_of(options);
    try {
        SqliteTransaction tx(*conn);
        saved.table_name = _free_table_name(std::string(DATASET_TABLE_PREFIX) + local_time_text(moment, "%Y%m%d_%H%M%S"));
        std::string create = "CREATE TABLE " + quote_identifier(saved.table_name) + " (";
        for (std::size_t c = 0; c < data.column_count(); ++c) {
            if (c) create += ", ";
            create += quote_identifier(saved.mapping[c].second) + declared_type(data.column(c).kind());
        }
        assert(is_dataset_table_name(saved.table_name));
        conn->exec(create + ")");
        _write_rows(saved.table_name, data, options);
        SqliteStatement insert(*conn,
                               "INSERT INTO imports (imported_at, file_path, dataset_table, row_count, column_count, "
                               "original_columns_json, sanitized_columns_json, sheet_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, std::string_view(local_time_text(moment, "%Y-%m-%dT%H:%M:%S")));
        insert.bind(2, std::string_view(file_path));
        insert.bind(3, std::string_view(saved.table_name));
        insert.bind(4, std::int64_t(data.row_count()));
        insert.bind(5, std::int64_t(data.column_count()));
        insert.bind(6, std::string_view(json_string_array(names)));
        insert.bind(7, std::string_view(json_string_object(saved.mapping)));
        if (options.sheet_name.empty()) insert.bind_null(8);
        else insert.bind(8, std::string_view(options.sheet_name));
        insert.step();
        tx.commit();
    } catch (const SqliteError& e) {
        _fail(e);
    }
    _cut_log_back();
    return saved;
}

std::vector<ImportEntry> DataRepository::recent_imports(int limit) {
    std::vector<ImportEntry> out;
    try {
        // A history that is only read may be of a layout without sheets.
        const bool sheets = read_layout(*conn).has_sheet_name;
        SqliteStatement st(*conn, std::string("SELECT id, imported_at, file_path, dataset_table, row_count, column_count, ") +
                                      (sheets ? "sheet_name" : "NULL") + " FROM imports ORDER BY id DESC LIMIT ?");
        st.bind(1, std::int64_t(limit));
        while (st.step()) {
            out.push_back(ImportEntry{st.column_int64(0), st.column_text(1), st.column_text(2), st.column_text(3),
                                      st.column_int64(4), st.column_int64(5), st.column_text(6)});
        }
    } catch (const SqliteError& e) {
        _fail(e);
    }
    return out;
}

std::string DataRepository::delete_import(std::int64_t import_id) {
    _refuse_if_read_only();
    std::string table;
    try {
        SqliteTransaction tx(*conn);
        {
            SqliteStatement find(*conn, "SELECT dataset_table FROM imports WHERE id = ?");
            find.bind(1, import_id);
            if (!find.step()) throw VeltaroError("Import-ID nicht gefunden: " + std::to_string(import_id));
            table = find.column_text(0);
        }
        SqliteStatement remove(*conn, "DELETE FROM imports WHERE id = ?");
        remove.bind(1, import_id);
        remove.step();
        std::int64_t users = 0;
        {
            // Finalized before the DROP, which a statement still reading would block.
            SqliteStatement count(*conn, "SELECT COUNT(*) FROM imports WHERE dataset_table = ?");
            count.bind(1, std::string_view(table));
            count.step();
            users = count.column_int64(0);
        }
        // A row naming anything but a table the history made (the imports table
        // itself, another program's table) goes without touching what it names.
        bool own_table = is_dataset_table_name(table);
        if (users == 0 && own_table) conn->exec("DROP TABLE IF EXISTS " + quote_identifier(table));
        tx.commit();
    } catch (const SqliteError& e) {
        _fail(e);
    }
    _give_back_free_pages();
    return table;
}

namespace {

enum class AutoVacuum { None = 0, Full = 1, Incremental = 2 };

AutoVacuum auto_vacuum_of(const SqliteConnection& conn) {
    SqliteStatement st(conn, "PRAGMA auto_vacuum");
    st.step();
    return AutoVacuum(st.column_int64(0));
}

// Tidying up after a delete waits for nobody: while it lasts, a file that
// another program holds is reported busy at once instead of waited for.
class WithoutWaiting {
public:
    explicit WithoutWaiting(const SqliteConnection& conn) : conn_(conn) { sqlite3_busy_timeout(conn_.handle(), NO_WAIT_MS); }
    ~WithoutWaiting() { sqlite3_busy_timeout(conn_.handle(), BUSY_TIMEOUT_MS); }
    WithoutWaiting(const WithoutWaiting&) = delete;
    WithoutWaiting& operator=(const WithoutWaiting&) = delete;

private:
    const SqliteConnection& conn_;
};

} // namespace

void DataRepository::_give_back_free_pages() {
    // The delete has committed; what follows only tidies the file. A failure
    // here (another program holding the file, say) keeps the free pages in the
    // file, where the next import reuses them and space_worth_reclaiming()
    // reports them once they grow, so it is not the delete's failure.
    try {
        if (auto_vacuum_of(*conn) == AutoVacuum::Incremental) {
            WithoutWaiting quick(*conn);
            conn->exec("PRAGMA incremental_vacuum");
        }
    } catch (const SqliteError&) {
    }
    _cut_log_back();
}

void DataRepository::_cut_log_back() {
    // A store or delete leaves the log as large as what it wrote, for as long
    // as the program runs, unless the log is copied back and cut. The write has
    // committed by then: a failure keeps the log for the next checkpoint and
    // loses nothing, so it is not the write's failure.
    try {
        _shrink_log();
    } catch (const SqliteError&) {
    }
}

void DataRepository::_shrink_log() {
    // In WAL mode the file shrinks only when the log is copied back into it. A
    // checkpoint that would wait for a reader copies what it can now and leaves
    // the rest to the next one.
    int rc = SQLITE_OK;
    {
        WithoutWaiting quick(*conn);
        rc = sqlite3_wal_checkpoint_v2(conn->handle(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    bool waited_for_reader = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (rc != SQLITE_OK && !waited_for_reader) conn->fail();
}

bool DataRepository::space_worth_reclaiming() {
    try {
        SqliteStatement st(*conn, "SELECT (SELECT freelist_count FROM pragma_freelist_count()), "
                                  "(SELECT page_count FROM pragma_page_count())");
        st.step();
        std::int64_t free_pages = st.column_int64(0), pages = st.column_int64(1);
        return free_pages * 4 > pages;
    } catch (const SqliteError& e) {
        _fail(e);
    }
}

void DataRepository::reclaim_space() {
    _refuse_if_read_only();
    try {
        if (auto_vacuum_of(*conn) == AutoVacuum::Incremental) {
            conn->exec("PRAGMA incremental_vacuum");
        } else {
            // The mode is taken over by the VACUUM that rewrites the file.
            conn->exec("PRAGMA auto_vacuum = INCREMENTAL");
            conn->exec("VACUUM");
        }
        _shrink_log();
    } catch (const SqliteError& e) {
        _fail(e);
    }
}

LoadedImport DataRepository::load_import_dataframe(const std::string& dataset_table, const LoadControl& control) {
    LoadedImport loaded;
    try {
        // One read transaction, so that the import row and its table are seen as of one moment.
        SqliteTransaction tx(*conn, "BEGIN");
        std::string names_json, mapping_json;
        std::int64_t stored_rows = 0;
        {
            SqliteStatement row(*conn,
                                "SELECT file_path, original_columns_json, sanitized_columns_json, row_count "
                                "FROM imports WHERE dataset_table = ? ORDER BY id DESC LIMIT 1");
            row.bind(1, std::string_view(dataset_table));
            if (!row.step()) throw VeltaroError(translator_.tr("err_import_table_missing", {{"dataset", dataset_table}}));
            loaded.file_path = row.column_text(0);
            names_json = row.column_text(1);
            mapping_json = row.column_text(2);
            stored_rows = row.column_int64(3);
        }

        // A full scan of a rowid table returns the rows in insertion order.
        SqliteStatement scan(*conn, "SELECT * FROM " + quote_identifier(dataset_table));
        sqlite3_stmt* st = scan.handle();
        int columns = sqlite3_column_count(st);
        std::size_t reserve = std::size_t(std::clamp<std::int64_t>(stored_rows, 0, MAX_RESERVED_ROWS));
        std::vector<StoredColumnBuilder> builders;
        builders.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const char* decl = sqlite3_column_decltype(st, c);
            builders.emplace_back(decl ? decl : "", reserve);
        }
        // Often enough for a smooth bar and a prompt cancel, rarely enough to cost nothing.
        constexpr std::int64_t ROWS_PER_REPORT = 1 << 16;
        for (std::int64_t rows = 1; scan.step(); ++rows) {
            if (rows % ROWS_PER_REPORT == 0 && stored_rows > 0) control.advance(double(rows) / double(stored_rows));
            for (int c = 0; c < columns; ++c) {
                StoredColumnBuilder& b = builders[std::size_t(c)];
                // One column lookup per cell; the connection is single-threaded, so
                // the value needs no protection.
                sqlite3_value* v = sqlite3_column_value(st, c);
                switch (sqlite3_value_type(v)) {
                case SQLITE_NULL: b.add_null(); break;
                case SQLITE_INTEGER: b.add_integer(sqlite3_value_int64(v)); break;
                case SQLITE_FLOAT: b.add_real(sqlite3_value_double(v)); break;
                default: {
                    auto text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    b.add_text(std::string_view(text ? text : "", std::size_t(sqlite3_value_bytes(v))));
                }
                }
            }
        }

        std::unordered_map<std::string, std::string> original_of;
        if (auto mapping = parse_json_string_object(mapping_json))
            for (auto& [original, sql_name] : *mapping) original_of.emplace(sql_name, original);
        std::vector<Column> read;
        read.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            std::string sql_name = sqlite3_column_name(st, c);
            auto it = original_of.find(sql_name);
            read.push_back(builders[std::size_t(c)].finish(it != original_of.end() ? it->second : sql_name));
        }
        tx.commit();

        std::vector<Column> kept;
        if (auto names = parse_json_string_array(names_json)) {
            std::vector<bool> taken(read.size(), false);
            for (auto& name : *names) {
                for (std::size_t i = 0; i < read.size(); ++i) {
                    if (!taken[i] && read[i].name() == name) {
                        taken[i] = true;
                        kept.push_back(std::move(read[i]));
                        break;
                    }
                }
            }
        } else {
            kept = std::move(read);
        }
        loaded.data = Dataset(std::move(kept));
    } catch (const SqliteError& e) {
        _fail(e);
    }
    return loaded;
}

} // namespace veltaro
