#pragma once
// The import history: a SQLite file with one row per import in `imports` and
// one data table per import holding that import's rows.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/Dataset.h"
#include "core/data/LoadControl.h"
#include "core/history/ColumnNameSanitizer.h"
#include "core/history/HistoryJson.h"
#include "core/i18n/Translator.h"

namespace veltaro {

class SqliteConnection;
class SqliteError;

// `~/.veltaro/veltaro.db`, the home folder taken from $HOME.
std::string app_dir();
std::string default_db_path();

// What a save returns: the data table's name and the column name -> SQL
// column name pairs in column order.
struct SavedImport {
    std::string table_name;
    ColumnMapping mapping;
};

// One row of the imports list.
struct ImportEntry {
    std::int64_t id = 0;
    std::string imported_at;
    std::string file_path;
    std::string dataset_table;
    std::int64_t row_count = 0;
    std::int64_t column_count = 0;
    // The workbook sheet that was read ("-" for other files); empty when the
    // import was stored without one (by an earlier version).
    std::string sheet_name;
};

struct LoadedImport {
    Dataset data;
    std::string file_path;
};

// How a save runs; the defaults are what a plain save needs.
struct SaveOptions {
    // The moment of the save; the system clock when empty.
    std::function<std::time_t()> now;
    // Called on the saving thread after each batch of rows has been written,
    // with the rows written so far and the Dataset's row count. Whatever it
    // throws aborts the save, which rolls back: a caller cancels that way.
    std::function<void(std::size_t rows_written, std::size_t rows_total)> progress;
    // Stored with the import: the sheet the rows were read from (FileMeta's
    // sheet_name); empty stores none.
    std::string sheet_name;
};

// One connection to the history file. A repository belongs to the thread that
// uses it; each thread that works on the history opens one of its own by path
// (the file is shared in WAL mode: readers never wait for a writer, and a
// writer waits for another writer longer than any single save takes).
class DataRepository {
public:
    // Creates the folder and the database file when missing and the imports
    // table; fails with err_history_open naming the path and the reason. A file
    // that is not a SQLite database is left exactly as it is. Opening a history
    // that exists already only reads, so it never waits for another process
    // that is writing. A history that cannot be written (its file or folder
    // may not be written, see may_write; a read-only file system, a full disk)
    // is opened for reading only: listing and loading work, and what would
    // change it fails with err_history_read_only naming the reason, leaving
    // the file as it is. `translator` must outlive the repository and must not be
    // changed while the repository is used on another thread (such a thread
    // passes a copy of its own).
    DataRepository(std::string db_path, const Translator& translator);
    ~DataRepository();
    DataRepository(const DataRepository&) = delete;
    DataRepository& operator=(const DataRepository&) = delete;

    const std::string& db_path() const { return db_path_; }
    // Why the history can only be read; empty when it can be written.
    const std::string& read_only_reason() const { return read_only_reason_; }

    static std::string sanitize_column_name(const std::string& name, UsedColumnNames& used);

    // Failures of SQLite itself (a full disk, a locked database, a missing data
    // table) come as err_history_sql naming the file and SQLite's reason.

    // Stores the Dataset as a new data table plus its import row, in one
    // transaction: either both are committed or neither is. Two saves within
    // the same second get tables of their own ("_2", "_3", ... appended). One
    // reading of the clock names the table and dates the import row. A Dataset
    // with more columns than SQLite allows in a table is refused before any
    // work with err_history_too_many_columns.
    SavedImport save_dataframe(const std::string& file_path, const Dataset& data, const SaveOptions& options = {});
    // Newest first.
    std::vector<ImportEntry> recent_imports(int limit = 50);
    // Deletes the import row, and its data table when no other import uses it
    // and the name is one the history hands out (is_dataset_table_name): a row
    // naming any other table goes alone. Returns the name the row held.
    // After the delete has committed, a database with incremental auto-vacuum
    // (every database this program creates) gives the freed pages back to the
    // file system at once.
    std::string delete_import(std::int64_t import_id);
    // True when free pages make up more than a quarter of the file: a database
    // made without auto-vacuum after a delete, or one whose vacuum after a
    // delete could not run. Only reads; tells the caller to announce
    // reclaim_space(), which can take as long as writing the whole file.
    bool space_worth_reclaiming();
    // Gives the free pages back: a database without auto-vacuum is rewritten
    // (VACUUM) and switched to incremental auto-vacuum on the way, so later
    // deletes shrink it at once. It runs in a transaction of its own, never
    // inside a delete's, so no import can be lost by it: a VACUUM that fails
    // leaves the file as it was. Fails with err_history_sql.
    void reclaim_space();
    // The rows of a data table (labels 0..n-1) under their original names, with
    // the file path of the newest import that uses the table. Reports the share
    // of the stored rows read through `control` now and then, and throws
    // LoadCancelled there when its flag is set; the history is only read.
    LoadedImport load_import_dataframe(const std::string& dataset_table, const LoadControl& control = {});

private:
    void _open_for_reading(const std::string& why_not_writable);
    void _init_db();
    void _refuse_if_read_only() const;
    void _cut_log_back();
    void _give_back_free_pages();
    void _shrink_log();
    std::string _free_table_name(const std::string& base);
    void _write_rows(const std::string& table, const Dataset& data, const SaveOptions& options);
    [[noreturn]] void _fail(const SqliteError& e) const;

    std::string db_path_;
    std::string read_only_reason_;
    const Translator& translator_;
    std::unique_ptr<SqliteConnection> conn;
};

} // namespace veltaro
