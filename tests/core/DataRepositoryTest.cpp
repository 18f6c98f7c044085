/*
 * Exercises the import history, which keeps datasets in an SQLite file, by saving, listing,
 * loading and deleting imports through the repository. Most tests build a fresh one in a temporary
 * folder and then look at the file over a second connection, so what the repository reports is
 * held against what is stored. Others start from a hand-made database with an older imports table
 * and check that it is brought up to the current layout. Listings come newest first, so tests pick
 * imports by position: index 0 is the last one saved. Clocks, progress callbacks and cancel flags
 * are passed in, which makes timing and failures repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

#include <sqlite3.h>

#include "core/Error.h"
#include "core/history/DataRepository.h"
#include "core/history/DatasetTableName.h"
#include "core/history/ReloadMeta.h"
#include "core/history/Sqlite.h"
#include "core/i18n/Translator.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::TempDir;

namespace {

// Reads the database behind the repository's back, one text per result cell.
std::vector<std::string> query(const std::string& db_path, const std::string& sql) {
    // Each call opens and closes a connection of its own, so it sees only what the repository has
    // committed. The create flag lets tests lay down an older database before any repository
    // exists.
    sqlite3* db = nullptr;
    sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::vector<std::string> out;
    char* err = nullptr;
    int rc = sqlite3_exec(
        db, sql.c_str(),
        [](void* sink, int n, char** values, char**) {
            // Cells of all rows go into one flat list, row after row, with NULL written as a
            // marker so that it differs from an empty text.
            for (int i = 0; i < n; ++i)
                static_cast<std::vector<std::string>*>(sink)->push_back(values[i] ? values[i] : "<null>");
            // A return value other than 0 would make sqlite3_exec stop and report an abort.
            return 0;
        },
        &out, &err);
    // The message is copied before its buffer is freed, and the throw waits until the connection
    // is closed, so a failing statement leaves neither behind.
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error(message);
    return out;
}

// Sorted by name so that the result can be compared as a whole. The list includes sqlite_sequence,
// which SQLite adds itself once a table uses AUTOINCREMENT.
std::vector<std::string> table_names(const std::string& db_path) {
    return query(db_path, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
}

// Feeds the builder one cell at a time with its kind, so a column can mix texts, numbers, times
// and gaps. A missing cell is told from an empty text by its kind alone.
Column text_column(const std::string& name, const std::vector<std::pair<CellKind, std::string>>& cells) {
    TextColumnBuilder b;
    for (auto& [kind, text] : cells) b.add(kind, text);
    return b.finish(name);
}

Dataset small_dataset(std::vector<double> values) {
    return Dataset({Column::floats("v", std::move(values))});
}

// The time is captured by value because the lambda outlives this call inside the returned options.
SaveOptions fixed_clock(std::time_t t) {
    SaveOptions o;
    o.now = [t] { return t; };
    return o;
}

// Formats in the machine's local time zone, so expected table names and import times hold wherever
// the tests run. The longest layout used here gives 19 characters, well inside the 32-byte buffer;
// strftime would return 0, and so an empty text, if it did not fit.
std::string local_stamp(std::time_t t, const char* layout) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    return std::string(buf, std::strftime(buf, sizeof buf, layout, &tm));
}

// The order of the members matters: the path is built from the folder, and the repository from the
// path and the translator. Destruction runs the other way, so the repository goes before the
// translator and the folder it was built on.
struct Repo {
    TempDir dir;
    Translator tr{"de"};
    std::string path = (dir.path() / "home" / ".veltaro" / "veltaro.db").string();
    DataRepository repo{path, tr};
};

} // namespace

TEST(DataRepository, FreshHomeCreatesFolderFileAndImportsTable) {
    Repo r;
    EXPECT_TRUE(std::filesystem::is_regular_file(r.path));
    EXPECT_TRUE(r.repo.recent_imports().empty());
    // Joins each column's name, type, not-null flag and key flag into one text. The word notnull
    // is quoted because it is an SQL keyword. Only sheet_name may be NULL among the plain columns;
    // id shows 0 for not-null because it is declared as primary key only.
    EXPECT_EQ(query(r.path, "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk FROM pragma_table_info('imports')"),
              (std::vector<std::string>{"id INTEGER 0 1", "imported_at TEXT 1 0", "file_path TEXT 1 0",
                                        "dataset_table TEXT 1 0", "row_count INTEGER 1 0", "column_count INTEGER 1 0",
                                        "original_columns_json TEXT 1 0", "sanitized_columns_json TEXT 1 0",
                                        "sheet_name TEXT 0 0"}));
    // Opening an existing database again keeps what it holds.
    r.repo.save_dataframe("a.csv", small_dataset({1.0}));
    DataRepository again(r.path, r.tr);
    EXPECT_EQ(again.recent_imports().size(), 1u);
}

// The table made here lacks column_count and sheet_name, and the dataset table its row names does
// not exist. Listing must therefore work from the imports table alone.
TEST(DataRepository, OldLayoutWithoutColumnCountGainsItWithZero) {
    TempDir dir;
    std::string path = (dir.path() / "old.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE imports (id INTEGER PRIMARY KEY AUTOINCREMENT, imported_at TEXT NOT NULL, "
                 "file_path TEXT NOT NULL, dataset_table TEXT NOT NULL, row_count INTEGER NOT NULL, "
                 "original_columns_json TEXT NOT NULL, sanitized_columns_json TEXT NOT NULL);"
                 "INSERT INTO imports (imported_at, file_path, dataset_table, row_count, original_columns_json, "
                 "sanitized_columns_json) VALUES ('2024-05-01T12:30:05', 'old.csv', 'dataset_20240501_123005', 7, '[]', '{}');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    Translator tr;
    DataRepository repo(path, tr);
    auto rows = repo.recent_imports();
    ASSERT_EQ(rows.size(), 1u);
    // The old row has no count to offer, so it reads as 0 and its other fields stay untouched.
    EXPECT_EQ(rows[0].column_count, 0);
    EXPECT_EQ(rows[0].row_count, 7);
    EXPECT_EQ(rows[0].imported_at, "2024-05-01T12:30:05");
    repo.save_dataframe("new.csv", small_dataset({1.0, 2.0}));
    // A save after the upgrade fills the new column: one column holding two rows gives a column
    // count of 1.
    EXPECT_EQ(repo.recent_imports()[0].column_count, 1);
}

TEST(DataRepository, AnImportKeepsItsSheetAndAHistoryOfTheEarlierLayoutGainsTheColumn) {
    // A history as the previous version made it: eight columns, one import and its table.
    TempDir dir;
    const std::string path = (dir.path() / "earlier.db").string();
    query(path, "CREATE TABLE imports (id INTEGER PRIMARY KEY AUTOINCREMENT, imported_at TEXT NOT NULL, "
                "file_path TEXT NOT NULL, dataset_table TEXT NOT NULL, row_count INTEGER NOT NULL, "
                "column_count INTEGER NOT NULL, original_columns_json TEXT NOT NULL, sanitized_columns_json TEXT NOT NULL);"
                "CREATE TABLE dataset_20240501_123005 (v REAL);"
                "INSERT INTO dataset_20240501_123005 VALUES (1.5), (2.5);"
                "INSERT INTO imports (imported_at, file_path, dataset_table, row_count, column_count, "
                "original_columns_json, sanitized_columns_json) VALUES ('2024-05-01T12:30:05', '/m/mappe.xlsx', "
                "'dataset_20240501_123005', 2, 1, '[\"v\"]', '{\"v\": \"v\"}');");
    Translator tr("de");
    {
        // The inner block ends this repository's life before the file is opened a second time
        // below, so the upgrade and both saves have to be in the file and not just in memory.
        DataRepository repo(path, tr);
        auto rows = repo.recent_imports();
        ASSERT_EQ(rows.size(), 1u);
        // An import stored before the sheet column existed lists an empty sheet name.
        EXPECT_EQ(rows[0].sheet_name, "");
        EXPECT_EQ(rows[0].file_path, "/m/mappe.xlsx");
        EXPECT_EQ(rows[0].row_count, 2);
        EXPECT_EQ(rows[0].column_count, 1);
        EXPECT_EQ(repo.load_import_dataframe("dataset_20240501_123005").data.row_count(), 2u);
        SaveOptions on_sheet;
        on_sheet.sheet_name = "Messung 2";
        repo.save_dataframe("/m/mappe.xlsx", small_dataset({3.0}), on_sheet);
        SaveOptions csv;
        // The dash is stored as given, which keeps it apart from the empty name of an import that
        // never recorded a sheet.
        csv.sheet_name = "-";
        repo.save_dataframe("/m/daten.csv", small_dataset({4.0}), csv);
    }
    // Exactly one row must come back, so the column was added to the existing table.
    EXPECT_EQ(query(path, "SELECT name FROM pragma_table_info('imports') WHERE name = 'sheet_name'"),
              std::vector<std::string>{"sheet_name"});
    // Opened again, every import is listed with what it stored: the earlier one without a sheet.
    DataRepository again(path, tr);
    auto rows = again.recent_imports();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].sheet_name, "-");
    EXPECT_EQ(rows[1].sheet_name, "Messung 2");
    EXPECT_EQ(rows[2].sheet_name, "");
    EXPECT_EQ(rows[2].imported_at, "2024-05-01T12:30:05");
}

// Order decides the results, since each name is checked against those before it. After v_3, v and
// V (stored as V_2), the next v finds suffixes 2 and 3 taken and becomes v_4. Then v_2 collides
// with V_2 and gets a suffix of its own, v_2_2, and the last v goes on to v_5.
TEST(DataRepository, SanitizesOneDatasetsNamesInOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"Temp (°C)", "Temp_C"}, {"  Höhe m  ", "Höhe_m"}, {"2nd value", "c_2nd_value"},
        {"%", "column"},         {"()", "column_2"},       {"Zeit", "Zeit"},
        {"zeit", "zeit_2"},      {"zeit_2", "zeit_2_2"},   {"Rx | U Rx (V)", "Rx_U_Rx_V"},
        // Case is folded beyond ASCII when names are compared.
        {"HÖHE_M", "HÖHE_M_2"},  {"ΔΤ", "ΔΤ"},            {"δτ", "δτ_2"},
        {"a__b", "a__b"},        {"_x_", "x"},
        // A suffix taken by a name of its own is skipped, also after earlier suffixes of that base.
        {"v_3", "v_3"},          {"v", "v"},               {"V", "V_2"},
        {"v", "v_4"},            {"v_2", "v_2_2"},         {"v", "v_5"},
    };
    // One set of used names serves the whole loop, as it would for the columns of one dataset. A
    // new set for each name would give no suffixes at all.
    UsedColumnNames used;
    for (auto& [name, expected] : cases) EXPECT_EQ(DataRepository::sanitize_column_name(name, used), expected) << name;
}

TEST(DataRepository, SanitizingKnowsWordCharactersOfEveryScript) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fläche m²", "Fläche_m²"},         // superscript two is a number
        {"Winkel °", "Winkel"},             // the degree sign is a symbol
        {"Давление (кПа)", "Давление_кПа"}, // Cyrillic letters
        {"温度 ℃", "温度"},                  // CJK letters; the Celsius sign is a symbol
        {"٣ قيمة", "c_٣_قيمة"},             // an Arabic-Indic digit is a decimal digit
        {"²nd", "²nd"},                     // a superscript digit is no decimal digit
        {"a\xff\xfe" "b", "a_b"},           // bytes that are not UTF-8 separate words
        {"e\xcc\x81t\xc3\xa9", "e_té"},     // a combining accent is not a word character
        {"\t \n", "column"},
    };
    for (auto& [name, expected] : cases) {
        // A new set for each case keeps the names from colliding, so only the character rules are
        // tested here.
        UsedColumnNames used;
        EXPECT_EQ(DataRepository::sanitize_column_name(name, used), expected) << name;
    }
}

// Sends one column of each awkward sort through a save and a load. The names contain symbols and
// collide when case is ignored, the numbers sit at the ends of their range, and the texts contain
// quotes and SQL comment marks.
TEST(DataRepository, RoundTripGivesBackNamesKindsAndValues) {
    Repo r;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Times count microseconds, so adding 500'000 below means half a second and adding 86'400 *
    // US_PER_SECOND means one day.
    DateTimeUs may1 = *make_datetime(2024, 5, 1, 12, 30, 0);
    Dataset data(
        {
            Column::floats("Temp (°C)", {21.5, nan, 3.0, -inf}),
            Column::integers("Höhe m", {std::numeric_limits<std::int64_t>::min(), 0, 7, std::numeric_limits<std::int64_t>::max()}),
            Column::floats("Rx | U Rx (V)", {1e-300, 1e300, -0.5, 12345678.9}),
            text_column("Zeit", {{CellKind::Text, "a\"b"}, {CellKind::Missing, ""}, {CellKind::Text, ""}, {CellKind::Text, "ü'; --"}}),
            Column::bools("zeit", {1, 0, 0, 1}),
            Column::datetimes("Stamp", {may1, may1 + 500'000, MISSING_DATETIME, may1 + 86'400 * US_PER_SECOND}),
            text_column("Mixed", {{CellKind::Integer, "5"}, {CellKind::Float, "1234567.0"}, {CellKind::Text, "abc"},
                                  {CellKind::TimeOfDay, "12:30:00"}}),
            Column::floats("Empty", {nan, nan, nan, nan}),
        },
        {0, 1, 4, 9}); // labels with gaps, as a workbook with dropped rows has them

    // The mapping pairs each original name with its table column in dataset order. The column zeit
    // becomes zeit_2 because SQLite compares column names without regard to ASCII case and would
    // refuse it next to Zeit.
    SavedImport saved = r.repo.save_dataframe("/data/flight.log", data);
    EXPECT_EQ(saved.mapping, (ColumnMapping{{"Temp (°C)", "Temp_C"}, {"Höhe m", "Höhe_m"}, {"Rx | U Rx (V)", "Rx_U_Rx_V"},
                                            {"Zeit", "Zeit"}, {"zeit", "zeit_2"}, {"Stamp", "Stamp"},
                                            {"Mixed", "Mixed"}, {"Empty", "Empty"}}));
    // Both JSON texts keep the column order and write non-ASCII letters as they are, without
    // escapes.
    EXPECT_EQ(query(r.path, "SELECT original_columns_json, sanitized_columns_json FROM imports"),
              (std::vector<std::string>{
                  R"J(["Temp (°C)", "Höhe m", "Rx | U Rx (V)", "Zeit", "zeit", "Stamp", "Mixed", "Empty"])J",
                  R"J({"Temp (°C)": "Temp_C", "Höhe m": "Höhe_m", "Rx | U Rx (V)": "Rx_U_Rx_V", "Zeit": "Zeit", )J"
                  R"J("zeit": "zeit_2", "Stamp": "Stamp", "Mixed": "Mixed", "Empty": "Empty"})J"}));

    LoadedImport back = r.repo.load_import_dataframe(saved.table_name);
    EXPECT_EQ(back.file_path, "/data/flight.log");
    const Dataset& d = back.data;
    ASSERT_EQ(d.names(), data.names());
    // Row labels are not stored: 0, 1, 4, 9 come back as a plain count from 0.
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{0, 1, 2, 3}));

    const Column& temp = d.column(0);
    ASSERT_EQ(temp.kind(), Kind::Float);
    EXPECT_EQ(temp.float_values()[0], 21.5);
    // NaN stands for a missing number and has to return as NaN, while the infinity in the last row
    // must stay a value.
    EXPECT_TRUE(std::isnan(temp.float_values()[1]));
    EXPECT_EQ(temp.float_values()[2], 3.0);
    EXPECT_EQ(temp.float_values()[3], -inf);

    EXPECT_EQ(d.column(1).kind(), Kind::Integer);
    // The column holds the smallest and largest 64-bit integers, which would not both survive a
    // detour through double.
    EXPECT_EQ(d.column(1).int_values(), data.column(1).int_values());
    ASSERT_EQ(d.column(2).kind(), Kind::Float);
    EXPECT_EQ(d.column(2).float_values(), data.column(2).float_values());

    const Column& text = d.column(3);
    ASSERT_EQ(text.kind(), Kind::Text);
    EXPECT_EQ(text.text_at(0), "a\"b");
    EXPECT_TRUE(text.is_missing(1));
    EXPECT_FALSE(text.is_missing(2)); // an empty text is not a missing value
    EXPECT_EQ(text.text_at(3), "ü'; --");

    ASSERT_EQ(d.column(4).kind(), Kind::Integer); // true/false comes back as 1 and 0
    EXPECT_EQ(d.column(4).int_values(), (std::vector<std::int64_t>{1, 0, 0, 1}));

    const Column& stamp = d.column(5);
    // Date-times come back as text. The fraction is written only when there is one: the whole
    // second has none, the half second has six digits.
    ASSERT_EQ(stamp.kind(), Kind::Text);
    EXPECT_EQ(stamp.text_at(0), "2024-05-01 12:30:00");
    EXPECT_EQ(stamp.text_at(1), "2024-05-01 12:30:00.500000");
    EXPECT_TRUE(stamp.is_missing(2));
    // The text still converts back to the same microsecond count, so no time is lost by storing it
    // this way.
    EXPECT_EQ(datetime_coercion(stamp).int_values()[3], may1 + 86'400 * US_PER_SECOND);

    const Column& mixed = d.column(6);
    ASSERT_EQ(mixed.kind(), Kind::Text);
    // Cells of a mixed column keep their own kinds, so the integer 5 stays a number beside the
    // texts. A time of day is compared by its text only.
    EXPECT_EQ(format_cell(mixed, 0), "5");
    EXPECT_EQ(mixed.cell_kind(0), CellKind::Integer);
    EXPECT_EQ(format_cell(mixed, 1), "1.23457e+06"); // still a number, not the text "1234567.0"
    EXPECT_EQ(mixed.text_at(2), "abc");
    EXPECT_EQ(mixed.text_at(3), "12:30:00");

    ASSERT_EQ(d.column(7).kind(), Kind::Float); // all missing, still floating-point
    EXPECT_FALSE(any_valid(d.column(7)));
}

// With no rows there are no values to judge by, so the column kinds must come from the table
// itself. The date-time column returns as text here too.
TEST(DataRepository, DatasetWithoutRowsKeepsItsColumnKinds) {
    Repo r;
    Dataset empty({Column::integers("n", {}), Column::floats("x", {}), text_column("t", {}), Column::datetimes("d", {})});
    auto saved = r.repo.save_dataframe("e.csv", empty);
    Dataset d = r.repo.load_import_dataframe(saved.table_name).data;
    ASSERT_EQ(d.names(), empty.names());
    EXPECT_EQ(d.row_count(), 0u);
    EXPECT_EQ(d.column(0).kind(), Kind::Integer);
    EXPECT_EQ(d.column(1).kind(), Kind::Float);
    EXPECT_EQ(d.column(2).kind(), Kind::Text);
    EXPECT_EQ(d.column(3).kind(), Kind::Text);
}

TEST(DataRepository, ImportsInTheSameSecondKeepTablesOfTheirOwn) {
    Repo r;
    // In UTC this moment is 2024-05-01 12:30:05, which would give dataset_20240501_123005; other
    // time zones shift the digits. The fixed clock makes all saves below ask for the same name.
    const std::time_t moment = 1714566605;
    auto first = r.repo.save_dataframe("/a/first.csv", small_dataset({1.0, 2.0}), fixed_clock(moment));
    auto second = r.repo.save_dataframe("/b/second.csv", small_dataset({7.0, 8.0, 9.0}), fixed_clock(moment));
    auto third = r.repo.save_dataframe("/c/third.csv", small_dataset({5.0}), fixed_clock(moment));
    std::string base = "dataset_" + local_stamp(moment, "%Y%m%d_%H%M%S");
    EXPECT_EQ(first.table_name, base);
    // The first import takes the plain name and suffixes start at 2, so no table ever ends in _1.
    EXPECT_EQ(second.table_name, base + "_2");
    EXPECT_EQ(third.table_name, base + "_3");

    auto rows = r.repo.recent_imports();
    ASSERT_EQ(rows.size(), 3u);
    // The oldest import is last in the list, so index 2 is the first save and index 1 the second.
    EXPECT_EQ(rows[2].imported_at, local_stamp(moment, "%Y-%m-%dT%H:%M:%S"));
    EXPECT_EQ(rows[1].dataset_table, second.table_name);

    auto a = r.repo.load_import_dataframe(first.table_name);
    EXPECT_EQ(a.file_path, "/a/first.csv");
    EXPECT_EQ(a.data.column(0).float_values(), (std::vector<double>{1.0, 2.0}));

    // Deleting returns the name of the table the import pointed to. Taking out the middle one must
    // leave its neighbours, whose names differ only in the suffix, with their data.
    EXPECT_EQ(r.repo.delete_import(rows[1].id), second.table_name);
    EXPECT_EQ(r.repo.load_import_dataframe(first.table_name).data.column(0).float_values(), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(r.repo.load_import_dataframe(third.table_name).data.column(0).float_values(), (std::vector<double>{5.0}));
    EXPECT_EQ(table_names(r.path), (std::vector<std::string>{base, base + "_3", "imports", "sqlite_sequence"}));

    // A later import in the same second never lands in another import's table.
    auto fourth = r.repo.save_dataframe("/d/fourth.csv", small_dataset({4.0}), fixed_clock(moment));
    // Whether the freed suffix 2 is used again is left open. What counts is that the new name
    // differs from both tables still in use, and that the third import keeps its values.
    EXPECT_NE(fourth.table_name, first.table_name);
    EXPECT_NE(fourth.table_name, third.table_name);
    EXPECT_EQ(r.repo.load_import_dataframe(third.table_name).data.column(0).float_values(), (std::vector<double>{5.0}));
}

TEST(DataRepository, TableNameAndImportTimeComeFromOneMoment) {
    Repo r;
    // A clock that moves on by a second at every reading.
    std::time_t tick = 1714566605;
    SaveOptions options;
    // The first reading gives 1714566605 and the next would give one second more. If a save read
    // the clock once for the table name and again for the import time, one of the two checks below
    // would fail.
    options.now = [&tick] { return tick++; };
    auto saved = r.repo.save_dataframe("a.csv", small_dataset({1.0}), options);
    EXPECT_EQ(saved.table_name, "dataset_" + local_stamp(1714566605, "%Y%m%d_%H%M%S"));
    EXPECT_EQ(r.repo.recent_imports()[0].imported_at, local_stamp(1714566605, "%Y-%m-%dT%H:%M:%S"));
}

TEST(DataRepository, WidestStorableDatasetRoundTripsAndOneMoreColumnIsRefused) {
    Repo r;
    const std::size_t limit = 2000; // SQLite's default column limit, which Debian's build keeps
    std::vector<Column> columns;
    // Each original name, such as "x (0)", needs cleaning, so a correct load has to restore all
    // 2,000 names from the stored mapping.
    for (std::size_t c = 0; c < limit; ++c) columns.push_back(Column::integers("x (" + std::to_string(c) + ")", {std::int64_t(c)}));
    Dataset widest(columns);
    auto saved = r.repo.save_dataframe("wide.csv", widest);
    EXPECT_EQ(saved.mapping[0].second, "x_0");
    Dataset back = r.repo.load_import_dataframe(saved.table_name).data;
    EXPECT_EQ(back.names(), widest.names());
    EXPECT_EQ(back.column(limit - 1).int_values(), (std::vector<std::int64_t>{std::int64_t(limit - 1)}));

    // Names that all sanitize to one base: each still finds its own suffix.
    std::vector<Column> same_base;
    // Makes 2,000 different names that clean up to the same base: "X", "(x)", then the same two
    // with one trailing space, with two, and so on. The second becomes x_2 and the last x_2000.
    for (std::size_t c = 0; c < limit; ++c) same_base.push_back(Column::integers(std::string(c % 2 ? "(x)" : "X") + std::string(c / 2, ' '), {1}));
    auto mapping = r.repo.save_dataframe("same.csv", Dataset(same_base)).mapping;
    EXPECT_EQ(mapping[1].second, "x_2");
    EXPECT_EQ(mapping[limit - 1].second, "x_" + std::to_string(limit));

    // Taken before the refused saves, to show afterwards that neither of them left a table behind.
    auto tables_before = table_names(r.path);
    columns.push_back(Column::integers("one too many", {1}));
    for (const char* lang : {"de", "en"}) {
        // The language is switched on a repository that is already open, and its next message must
        // follow. Both languages write the thousands with a comma.
        r.tr.set_language_code(lang);
        try {
            r.repo.save_dataframe("wider.csv", Dataset(columns));
            // Records the failure without leaving the test, so the other language is still tried.
            ADD_FAILURE() << "stored " << columns.size() << " columns";
        } catch (const VeltaroError& e) {
            EXPECT_EQ(std::string(e.what()), std::string(lang) == "de"
                                                 ? "Die Historie speichert höchstens 2,000 Spalten je Import; diese Datei hat 2,001 Spalten."
                                                 : "The history stores at most 2,000 columns per import; this file has 2,001 columns.");
        }
    }
    EXPECT_EQ(table_names(r.path), tables_before);
    EXPECT_EQ(r.repo.recent_imports().size(), 2u);
}

TEST(DataRepository, DeleteDropsTheTableOnlyWithItsLastImport) {
    Repo r;
    auto saved = r.repo.save_dataframe("/a/first.csv", small_dataset({1.0}));
    // A second row naming the same table, as databases of earlier versions hold them.
    query(r.path,
          "INSERT INTO imports (imported_at, file_path, dataset_table, row_count, column_count, original_columns_json, "
          "sanitized_columns_json) SELECT imported_at, '/b/second.csv', dataset_table, row_count, column_count, "
          "original_columns_json, sanitized_columns_json FROM imports");
    auto rows = r.repo.recent_imports();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(r.repo.load_import_dataframe(saved.table_name).file_path, "/b/second.csv"); // the newest import's path

    // The other row still names the table, so it must stay and load with the remaining import's
    // path. Only the second delete, which removes the last reference, drops it.
    EXPECT_EQ(r.repo.delete_import(rows[0].id), saved.table_name);
    EXPECT_EQ(r.repo.load_import_dataframe(saved.table_name).file_path, "/a/first.csv");
    EXPECT_EQ(r.repo.delete_import(rows[1].id), saved.table_name);
    EXPECT_EQ(table_names(r.path), (std::vector<std::string>{"imports", "sqlite_sequence"}));

    // Ids are never reused after deletions.
    r.repo.save_dataframe("/c/third.csv", small_dataset({3.0}));
    // The two rows had ids 1 and 2, so this one gets 3 although the table was empty. AUTOINCREMENT
    // remembers the highest id ever given in sqlite_sequence.
    EXPECT_EQ(r.repo.recent_imports()[0].id, rows[0].id + 1);
}

// A delete may drop a table only if its name has the form the history hands out. Otherwise a row
// naming someone else's table, or the imports table itself, would destroy it.
TEST(DataRepository, DeleteDropsOnlyTablesTheHistoryMade) {
    Repo r;
    auto own = r.repo.save_dataframe("/a/own.csv", small_dataset({1.0}));
    query(r.path, "CREATE TABLE other_program (x); INSERT INTO other_program VALUES (42)");
    // Rows as another tool could write them, each naming a table the history did not make.
    const std::string crafted[] = {"imports", "other_program", "sqlite_sequence", "DATASET" + own.table_name.substr(7),
                                   own.table_name + "_1", own.table_name + "\"; DROP TABLE imports; --"};
    for (auto& name : crafted)
        query(r.path, "INSERT INTO imports (imported_at, file_path, dataset_table, row_count, column_count, "
                      "original_columns_json, sanitized_columns_json) VALUES ('2024-05-01T12:30:05', 'x.csv', '" +
                          name + "', 1, 1, '[]', '{}')");
    auto tables_before = table_names(r.path);
    for (auto& entry : r.repo.recent_imports()) {
        // The genuine import is kept back so that its table can be seen to outlive all the other
        // deletes.
        if (entry.dataset_table == own.table_name) continue;
        // The row goes and its table name is returned even though no table is dropped.
        EXPECT_EQ(r.repo.delete_import(entry.id), entry.dataset_table);
    }
    EXPECT_EQ(table_names(r.path), tables_before);
    EXPECT_EQ(query(r.path, "SELECT x FROM other_program"), (std::vector<std::string>{"42"}));
    auto left = r.repo.recent_imports();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(r.repo.load_import_dataframe(own.table_name).data.row_count(), 1u);
    // The one row with a genuine name still takes its table with it.
    r.repo.delete_import(left[0].id);
    EXPECT_EQ(table_names(r.path), (std::vector<std::string>{"imports", "other_program", "sqlite_sequence"}));
}

// A name is the prefix, eight digits, an underscore and six digits, with an optional suffix. The
// suffix starts at 2 and has no leading zero, so _1 and _02 are refused, as are capitals, trailing
// blanks and trailing letters.
TEST(DataRepository, RecognisesExactlyTheTableNamesItHandsOut) {
    const std::pair<const char*, bool> cases[] = {
        {"dataset_20240501_123005", true},    {"dataset_20240501_123005_2", true},  {"dataset_20240501_123005_17", true},
        {"dataset_20240501_123005_1", false}, {"dataset_20240501_123005_02", false}, {"dataset_20240501_123005_", false},
        {"dataset_20240501_12300", false},    {"dataset_2024050_1123005", false},    {"Dataset_20240501_123005", false},
        {"dataset_20240501_123005 ", false},  {"dataset_20240501_123005_2x", false}, {"imports", false},
        {"sqlite_master", false},             {"", false},                           {"dataset_", false},
    };
    for (auto& [name, expected] : cases) EXPECT_EQ(is_dataset_table_name(name), expected) << name;
}

TEST(DataRepository, NewHistoryIsSharedAndGivesDeletedSpaceBackAtOnce) {
    Repo r;
    EXPECT_EQ(query(r.path, "PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
    EXPECT_EQ(query(r.path, "PRAGMA auto_vacuum"), (std::vector<std::string>{"2"})); // incremental
    r.repo.save_dataframe("small.csv", small_dataset({1.0}));
    // The values alone take 200,000 times 8 bytes, about 1.6 MB, so the delete that follows frees
    // many pages.
    r.repo.save_dataframe("big.csv", small_dataset(std::vector<double>(200'000, 0.5)));
    r.repo.delete_import(r.repo.recent_imports()[0].id);
    // The free list counts pages that are empty but still inside the file; 0 means the delete has
    // already handed them back.
    EXPECT_EQ(query(r.path, "PRAGMA freelist_count"), (std::vector<std::string>{"0"}));
    EXPECT_FALSE(r.repo.space_worth_reclaiming());
}

TEST(DataRepository, EarlierHistoryWithoutAutoVacuumIsRewrittenOnceAQuarterIsFree) {
    TempDir dir;
    std::string path = (dir.path() / "earlier.db").string();
    // The page size has to be set before the first table is written, as SQLite fixes it with the
    // file's first content. No auto-vacuum mode is chosen, so freed pages stay in the file until
    // it is rewritten.
    query(path, "PRAGMA page_size = 65536; " + std::string(
                    "CREATE TABLE imports (id INTEGER PRIMARY KEY AUTOINCREMENT, imported_at TEXT NOT NULL, "
                    "file_path TEXT NOT NULL, dataset_table TEXT NOT NULL, row_count INTEGER NOT NULL, "
                    "column_count INTEGER NOT NULL, original_columns_json TEXT NOT NULL, sanitized_columns_json TEXT NOT NULL)"));
    Translator tr;
    DataRepository repo(path, tr);
    // Asks the file anew on each call, so the figure can be compared before and after a step.
    auto page_count = [&] { return std::stoll(query(path, "PRAGMA page_count")[0]); };
    auto kept = repo.save_dataframe("kept.csv", small_dataset(std::vector<double>(20'000, 1.0)));
    repo.save_dataframe("big.csv", small_dataset(std::vector<double>(200'000, 2.0)));
    repo.save_dataframe("little.csv", small_dataset(std::vector<double>(20'000, 3.0)));
    auto rows = repo.recent_imports();

    // The newest import holds 20,000 of 240,000 rows, about a twelfth of the data, which is below
    // the quarter that makes a rewrite worthwhile.
    repo.delete_import(rows[0].id); // a little space: stays for the next import
    EXPECT_FALSE(repo.space_worth_reclaiming());
    std::int64_t before = page_count();
    // With the big import gone too, 220,000 of 240,000 rows are free, roughly eleven twelfths.
    repo.delete_import(rows[1].id);
    EXPECT_EQ(page_count(), before); // nothing given back without auto-vacuum
    ASSERT_TRUE(repo.space_worth_reclaiming());
    repo.reclaim_space();
    // Only about a twelfth of the rows remain, so the rewritten file must be smaller than a
    // quarter of its earlier size.
    EXPECT_LT(page_count(), before / 4);
    EXPECT_FALSE(repo.space_worth_reclaiming());
    // The rewrite also turns on incremental auto-vacuum, a mode that SQLite can give a database
    // with existing tables only by rebuilding it.
    EXPECT_EQ(query(path, "PRAGMA auto_vacuum"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(repo.load_import_dataframe(kept.table_name).data.row_count(), 20'000u);
    EXPECT_EQ(query(path, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

TEST(DataRepository, AWorkerThreadStoresOnItsOwnConnectionWhileTheOtherReads) {
    Repo r;
    r.repo.save_dataframe("first.csv", small_dataset({1.0}));
    const std::size_t rows = 300'000; // more than the page cache holds, so the writer spills to the file
    // The two promises hold the threads in step: the worker signals that it is halfway and waits,
    // the main thread reads and then lets it go on. The read is thus sure to fall inside the open
    // store.
    std::promise<void> half_written;
    std::promise<void> read_done;
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    std::thread worker([&] {
        // The worker gets its own translator and its own repository, so the threads share only the
        // file and the variables captured here.
        Translator own_tr = r.tr;
        DataRepository on_worker(r.path, own_tr);
        SaveOptions options;
        options.progress = [&](std::size_t written, std::size_t total) {
            // True once only, for the first report at or past 150,000 of 300,000 rows. Setting the
            // promise a second time would throw.
            bool first_past_half = written >= total / 2 && (reports.empty() || reports.back().first < total / 2);
            reports.emplace_back(written, total);
            if (first_past_half) {
                half_written.set_value();
                read_done.get_future().wait();
            }
        };
        on_worker.save_dataframe("second.csv", Dataset({Column::floats("a", std::vector<double>(rows, 1.5)),
                                                        Column::integers("b", std::vector<std::int64_t>(rows, 7))}),
                                 options);
    });
    half_written.get_future().wait();
    // Mid-store: the list answers at once and shows only what was committed.
    std::vector<ImportEntry> during;
    std::string read_failure;
    // The error is kept as text and checked after the join. If it left the test here, the worker
    // would wait on without its signal, and destroying a thread that has not been joined ends the
    // program.
    try {
        during = r.repo.recent_imports();
    } catch (const VeltaroError& e) {
        read_failure = e.what();
    }
    read_done.set_value();
    worker.join();
    EXPECT_EQ(read_failure, "");
    // The half-written import must not show up, so only the first one is listed.
    EXPECT_EQ(during.size(), 1u);
    auto after = r.repo.recent_imports();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].row_count, std::int64_t(rows));
    ASSERT_FALSE(reports.empty());
    // The worker has been joined, so its reports can be read without a lock. The last one must
    // name the full row count, and no count may repeat or fall.
    EXPECT_EQ(reports.back(), std::make_pair(rows, rows));
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].first, reports[i - 1].first);
}

TEST(DataRepository, ListsTheNewestFiftyNewestFirst) {
    Repo r;
    // One import more than the default list holds, so the oldest, f1.csv, drops off the end while
    // still being stored.
    for (int i = 1; i <= 51; ++i) r.repo.save_dataframe("f" + std::to_string(i) + ".csv", small_dataset({double(i)}));
    auto rows = r.repo.recent_imports();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front().file_path, "f51.csv");
    EXPECT_EQ(rows.back().file_path, "f2.csv");
    EXPECT_EQ(rows.front().row_count, 1);
    EXPECT_EQ(rows.front().column_count, 1);
    r.repo.delete_import(rows.front().id);
    // Deleting the newest leaves exactly 50, and the import that was cut off moves into the last
    // place.
    EXPECT_EQ(r.repo.recent_imports().back().file_path, "f1.csv");
    EXPECT_EQ(r.repo.recent_imports(3).size(), 3u);
}

TEST(DataRepository, MissingImportsAndTablesGiveTheirMessages) {
    Repo r;
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        try { r.repo.delete_import(999); } catch (const VeltaroError& e) {
            EXPECT_STREQ(e.what(), "Import-ID nicht gefunden: 999");
            throw;
        },
        VeltaroError);

    r.tr.set_language_code("en");
    // The history has no row for this table, so the message is about the import and not a database
    // error. It is in English because the language was switched just above.
    EXPECT_THROW(
        try { r.repo.load_import_dataframe("dataset_20240501_123005"); } catch (const VeltaroError& e) {
            EXPECT_STREQ(e.what(), "Import table not found: dataset_20240501_123005");
            throw;
        },
        VeltaroError);

    auto saved = r.repo.save_dataframe("a.csv", small_dataset({1.0}));
    // Removes the table but leaves its row in imports. The load then gets past the lookup and
    // fails on the read, which reports the database path and SQLite's own reason.
    query(r.path, "DROP TABLE \"" + saved.table_name + "\"");
    try {
        r.repo.load_import_dataframe(saved.table_name);
        FAIL() << "expected a failure";
    } catch (const VeltaroError& e) {
        EXPECT_EQ(std::string(e.what()), "Error in the history database " + r.path + ": no such table: " + saved.table_name);
    }
}

TEST(DataRepository, HostileNamesAndPathsAreStoredAsText) {
    Repo r;
    // A name that was pasted into a statement unquoted would end it and drop the imports table.
    // Its cleaned form keeps only the words, and the original must still come back from the stored
    // mapping.
    const std::string hostile_column = "a\"; DROP TABLE imports; --";
    const std::string hostile_path = "/tmp/x'); DROP TABLE imports; --\".csv";
    Dataset data({Column::integers(hostile_column, {1, 2}), Column::integers("\"", {3, 4})});
    auto saved = r.repo.save_dataframe(hostile_path, data);
    EXPECT_EQ(saved.mapping[0].second, "a_DROP_TABLE_imports");
    auto rows = r.repo.recent_imports();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].file_path, hostile_path);
    auto back = r.repo.load_import_dataframe(saved.table_name);
    EXPECT_EQ(back.data.names(), data.names());
    EXPECT_EQ(back.file_path, hostile_path);
    EXPECT_EQ(history_file_meta(back.file_path).at("format"), MetaValue(std::string("CSV")));

    // Each quote inside the name is doubled and one pair goes around the whole: the single quote
    // after a becomes two, the two after b become four.
    EXPECT_EQ(quote_identifier("a\"b\"\"c"), "\"a\"\"b\"\"\"\"c\"");
}

TEST(DataRepository, FailedSaveLeavesTheDatabaseAsItWas) {
    Repo r;
    auto kept = r.repo.save_dataframe("kept.csv", small_dataset({1.0, 2.0}));
    auto tables_before = table_names(r.path);
    auto imports_before = query(r.path, "SELECT * FROM imports");

    std::vector<double> values(1000);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = double(i);
    SaveOptions options;
    std::size_t seen = 0;
    options.progress = [&](std::size_t written, std::size_t) {
        seen = written;
        // The exception is thrown from inside the save with part of the 1,000 rows written. It
        // must reach the caller with its own type, not turned into a repository error.
        if (written >= 500) throw std::runtime_error("disk gone");
    };
    EXPECT_THROW(r.repo.save_dataframe("big.csv", small_dataset(values), options), std::runtime_error);
    // Shows that the failure came midway: at least half the rows were reported and the last report
    // had not been reached.
    EXPECT_GE(seen, 500u);
    EXPECT_LT(seen, 1000u);

    EXPECT_EQ(table_names(r.path), tables_before);
    // Compares each cell of the imports table with its earlier state, so a changed row would be
    // noticed as well as an added one.
    EXPECT_EQ(query(r.path, "SELECT * FROM imports"), imports_before);
    EXPECT_EQ(query(r.path, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    // The same repository goes on working.
    EXPECT_EQ(r.repo.load_import_dataframe(kept.table_name).data.row_count(), 2u);
    // The name of the failed import can be saved again, and this time all 1,000 values are stored.
    auto next = r.repo.save_dataframe("big.csv", small_dataset(values));
    EXPECT_EQ(r.repo.load_import_dataframe(next.table_name).data.column(0).float_values(), values);
}

TEST(DataRepository, AReloadReportsItsRowsAndStopsAtTheCancelFlag) {
    Repo r;
    const std::size_t rows = 200'000;
    std::vector<double> values(rows);
    for (std::size_t i = 0; i < rows; ++i) values[i] = double(i);
    auto saved = r.repo.save_dataframe("big.csv", small_dataset(values));

    std::vector<std::uint64_t> reports;
    std::atomic<bool> cancel{false};
    // Progress is counted on a scale that ends at LoadControl::TOTAL, not in rows. Equal
    // neighbouring reports are allowed, falling ones are not.
    LoadControl control([&](std::uint64_t done, std::uint64_t) { reports.push_back(done); }, &cancel);
    EXPECT_EQ(r.repo.load_import_dataframe(saved.table_name, control).data.column(0).float_values(), values);
    ASSERT_GE(reports.size(), 2u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LE(reports.back(), LoadControl::TOTAL);

    // Cancelled on the first report: the read stops there, and the history is as it was.
    reports.clear();
    LoadControl cancelling([&](std::uint64_t done, std::uint64_t) {
        reports.push_back(done);
        // The flag is raised from within the first report, so a second report would mean the read
        // went on past the cancel.
        cancel = true;
    }, &cancel);
    cancel = false;
    EXPECT_THROW(r.repo.load_import_dataframe(saved.table_name, cancelling), LoadCancelled);
    EXPECT_EQ(reports.size(), 1u);
    // A load without a control gets all the rows again, so the cancelled read left nothing half
    // done on the connection.
    EXPECT_EQ(r.repo.load_import_dataframe(saved.table_name).data.row_count(), rows);
    EXPECT_EQ(r.repo.recent_imports().size(), 1u);
}

TEST(DataRepository, UnusableDatabasePathsFailNamingPathAndReason) {
    TempDir dir;
    Translator tr;
    const std::string text = "Messprotokoll, kein SQLite\n1;2;3\n";
    std::string not_a_db = dir.write("veltaro.db", text);
    // Uses the text file just written as if it were a folder, so the parent folder cannot be
    // created.
    std::string below_a_file = (dir.path() / "veltaro.db" / "inner" / "veltaro.db").string();
    const std::pair<std::string, std::string> cases[] = {
        {not_a_db, "file is not a database"},
        {below_a_file, "Not a directory"},
        {dir.path().string(), "unable to open database file"},
    };
    for (auto& [path, reason] : cases) {
        try {
            DataRepository repo(path, tr);
            ADD_FAILURE() << "opened " << path;
        } catch (const VeltaroError& e) {
            // A search that may match only at position 0 tests for a prefix, so anything the
            // message adds after the reason is accepted.
            EXPECT_EQ(std::string(e.what()).rfind("Die Historien-Datenbank " + path + " konnte nicht geöffnet werden: " + reason, 0), 0u)
                << e.what();
        }
    }
    // A file that is no database must keep its content byte for byte and get no journal beside it.
    EXPECT_EQ(veltaro::test::read_file(not_a_db), text);
    EXPECT_FALSE(std::filesystem::exists(not_a_db + "-journal"));
}

TEST(DataRepository, ReloadMetaNamesTheStoredSuffix) {
    // Only the last suffix counts, and it is put in capitals: flight.log.txt gives TXT. A name
    // without one, or one that merely starts with a dot, falls back to Historie.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/flight.log.txt", "TXT"}, {"C:/Daten/mess.Xlsx", "XLSX"}, {"/x/noext", "Historie"}, {"/x/.hidden", "Historie"},
    };
    for (auto& [path, format] : cases) {
        FileMeta meta = history_file_meta(path);
        EXPECT_EQ(meta_text(meta, "format"), format) << path;
        EXPECT_EQ(meta_text(meta, "encoding"), "aus SQLite geladen");
        EXPECT_EQ(meta_text(meta, "separator"), "-");
        EXPECT_EQ(meta_text(meta, "sheet_name"), "-");
    }
}

TEST(DataRepository, DefaultPathLiesInTheHomeFolder) {
    const char* old = std::getenv("HOME");
    // Copied before the change, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(default_db_path(), "/home/someone/.veltaro/veltaro.db");
    setenv("HOME", saved.c_str(), 1);
}

// The log of a running window or CLI grows with what is written: each store and
// delete copies it back into the file and cuts it to nothing, in a history of
// this version and in one made before it without auto-vacuum.
TEST(DataRepository, EachStoreAndDeleteCutsTheLogBack) {
    TempDir dir;
    const std::string earlier = (dir.path() / "earlier.db").string();
    query(earlier, "PRAGMA page_size = 65536; CREATE TABLE imports (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "imported_at TEXT NOT NULL, file_path TEXT NOT NULL, dataset_table TEXT NOT NULL, "
                   "row_count INTEGER NOT NULL, column_count INTEGER NOT NULL, "
                   "original_columns_json TEXT NOT NULL, sanitized_columns_json TEXT NOT NULL)");
    Translator tr;
    // The first path does not exist yet and is created by the repository; the second already holds
    // the older table with large pages.
    for (const std::string& path : {(dir.path() / "fresh.db").string(), earlier}) {
        SCOPED_TRACE(path);
        DataRepository repo(path, tr);
        auto log_size = [&] {
            // A log file that does not exist counts as size 0, since SQLite may not have created
            // one or may have removed it.
            std::error_code ec;
            auto size = std::filesystem::file_size(path + "-wal", ec);
            return ec ? std::uintmax_t(0) : size;
        };
        // More than 1.6 MB of values passes through the log here, so a size of 0 afterwards shows
        // that it was cut back.
        repo.save_dataframe("big.csv", small_dataset(std::vector<double>(200'000, 0.5)));
        EXPECT_EQ(log_size(), 0u);
        repo.save_dataframe("small.csv", small_dataset({1.0}));
        EXPECT_EQ(log_size(), 0u);
        // The last entry in the list is the oldest, so this deletes the big import and the small
        // one remains.
        repo.delete_import(repo.recent_imports().back().id);
        EXPECT_EQ(log_size(), 0u);
        EXPECT_EQ(repo.recent_imports().size(), 1u);
    }
}
