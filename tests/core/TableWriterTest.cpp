/*
 * Writes small tables into a temporary folder as CSV or XLSX and checks the exact bytes, the XML
 * inside the archive, or the values after loading the file again. One shared dataset of mixed
 * columns feeds the CSV byte test, the XLSX cell test and the CSV round trip, so a value changed
 * there reaches all three. The failure tests look at the folder as well as the message: a refused
 * or broken export must leave the old file as it was and no extra file beside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <limits>
#include <sys/resource.h>

#include <zip.h>

#include "core/Error.h"
#include "core/data/CSVLoader.h"
#include "core/data/ExcelLoader.h"
#include "core/data/TableWriter.h"
#include "core/data/XlsxWriter.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::read_file;
using veltaro::test::TempDir;
namespace fs = std::filesystem;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
// The failure tests compare against English message text such as "Export failed: ", so the
// language is fixed here.
const Translator EN("en");

// The result of make_datetime is dereferenced without a check, so pass only dates and times that
// exist.
DateTimeUs at(int y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, unsigned us = 0) {
    return *make_datetime(y, mo, d, h, mi, s, us);
}

Column texts(std::string name, const std::vector<std::pair<CellKind, std::string>>& cells) {
    TextColumnBuilder b;
    for (auto& [kind, text] : cells) b.add(kind, text);
    return b.finish(std::move(name));
}

// One column of every kind, with the values that tend to go wrong.
Dataset every_kind() {
    using K = CellKind;
    // 9007199254740993 is 2^53 + 1, the first positive integer a double cannot hold, so any detour
    // through double would show as ...992. 0.1 + 0.2 needs all 17 digits to read back equal, and
    // -0.0 must keep its sign. The three rows also place one missing value in each of "x;y", "t"
    // and "s".
    return Dataset({
        Column::integers("n", {1, -42, 9007199254740993}),
        Column::floats("x;y", {0.1 + 0.2, 1e-05, NaN}),
        Column::floats("whole", {3.0, -0.0, 1e16}),
        Column::bools("ok", {1, 0, 1}),
        Column::datetimes("t", {at(2024, 5, 1, 12, 30, 0), at(2024, 5, 1, 12, 30, 0, 500000), MISSING_DATETIME}),
        texts("s", {{K::Text, "a;b"}, {K::Text, "say \"hi\"\r\ntwo"}, {K::Missing, ""}}),
        texts("mixed", {{K::Integer, "7"}, {K::Text, "Ölstand"}, {K::TimeOfDay, "12:30:00"}}),
    });
}

// Directory iteration has no defined order, so the names are sorted before a test compares them
// with a fixed list.
std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A missing archive or entry comes back as a marker text, which then appears in the message of the
// failed comparison.
std::string zip_entry(const std::string& path, const char* name) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) return "<no zip>";
    std::string out;
    zip_stat_t st;
    // zip_stat reports the uncompressed size, so the buffer is sized once and a single read can
    // fetch the entire entry.
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        out.resize(st.size);
        if (f) {
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    } else {
        out = "<no entry>";
    }
    zip_close(z);
    return out;
}

// Same names, and every cell with the same text form (a date-time column may
// come back as text: the CSV reader leaves dates to the timeline).
void expect_same_values(const Dataset& want, const Dataset& got) {
    // A failed ASSERT leaves only this helper, not the calling test. It stops here because the
    // loops below index both tables by the names and row count of the wanted one.
    ASSERT_EQ(got.names(), want.names());
    ASSERT_EQ(got.row_count(), want.row_count());
    for (std::size_t c = 0; c < want.column_count(); ++c) {
        const Column& w = want.column(c);
        const Column& g = got.column(c);
        // The comparison wraps one side in std::string so that the kind names are compared by
        // content and not as pointers.
        if (!w.is_datetime()) EXPECT_EQ(kind_name(g.kind()), std::string(kind_name(w.kind()))) << w.name();
        for (std::size_t r = 0; r < want.row_count(); ++r)
            EXPECT_EQ(text_form(g, r), text_form(w, r)) << w.name() << " row " << r;
    }
}

// Lets the process write at most `bytes` to any file while it lives: the real
// write then fails the way a full disk makes it fail.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored
    // the write call returns an error instead, which the writer can report. Only the soft limit is
    // lowered, since an unprivileged process could not raise the hard one again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Limit and handler belong to the whole process, so both go back to their saved values;
    // otherwise later tests would run under the small limit.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

} // namespace

TEST(TableWriter, CsvBytesOfEveryKind) {
    TempDir dir;
    std::string path = (dir.path() / "out.csv").string();
    // The last argument is the sheet title, which has no place in a CSV file and must not show up
    // in the bytes.
    write_table(every_kind(), path, EN, "ignored");
    // The separator is a semicolon, so "x;y" and "a;b" are quoted, and quotes inside a field are
    // doubled. The line break inside the quoted field stays as it is. A missing value is an empty
    // field: the last row has nothing between its first two semicolons. Only the date-time with a
    // fraction shows microseconds.
    EXPECT_EQ(read_file(path),
              "\xEF\xBB\xBFn;\"x;y\";whole;ok;t;s;mixed\r\n"
              "1;0.30000000000000004;3.0;True;2024-05-01 12:30:00;\"a;b\";7\r\n"
              "-42;1e-05;-0.0;False;2024-05-01 12:30:00.500000;\"say \"\"hi\"\"\r\ntwo\";\xC3\x96lstand\r\n"
              "9007199254740993;;1e+16;True;;;12:30:00\r\n");
}

TEST(TableWriter, CsvShapes) {
    struct Case {
        const char* what;
        Dataset data;
        std::string body; // after the byte-order mark
    };
    // A single-column row with a missing value is written as a quoted empty field, so the row
    // count survives reading. The name consisting of one quote becomes four: two around it and two
    // for the doubled quote.
    const Case cases[] = {
        {"header only", Dataset({Column::integers("a", {}), Column::floats("b", {})}), "a;b\r\n"},
        // an empty line would be skipped as blank by a reader
        {"one column, missing value", Dataset({Column::floats("v", {1.5, NaN, 2.0})}), "v\r\n1.5\r\n\"\"\r\n2.0\r\n"},
        {"infinities", Dataset({Column::floats("v", {INFINITY, -INFINITY})}), "v\r\ninf\r\n-inf\r\n"},
        {"lone quote in name", Dataset({Column::integers("\"", {0})}), "\"\"\"\"\r\n0\r\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = (dir.path() / "shape.csv").string();
        write_table(c.data, path, EN, "");
        EXPECT_EQ(read_file(path), "\xEF\xBB\xBF" + c.body) << c.what;
    }
}

TEST(TableWriter, FormFollowsSuffixInAnyCase) {
    // Only the suffix of the last path component decides: "d.xlsx.csv" ends in .csv, and in
    // "d.xlsx/daten" the .xlsx belongs to the folder. Anything other than .xlsx falls back to CSV,
    // even .xls.
    const std::pair<const char*, ExportForm> cases[] = {
        {"daten.xlsx", ExportForm::Xlsx}, {"daten.XLSX", ExportForm::Xlsx}, {"/a/b.Xlsx", ExportForm::Xlsx},
        {"daten.txt", ExportForm::Csv},   {"daten.csv", ExportForm::Csv},   {"daten", ExportForm::Csv},
        {"daten.xls", ExportForm::Csv},   {"d.xlsx.csv", ExportForm::Csv},  {"d.xlsx/daten", ExportForm::Csv},
    };
    for (auto& [path, form] : cases) EXPECT_EQ(export_form_for(path), form) << path;

    TempDir dir;
    std::string xlsx = (dir.path() / "daten.XLSX").string(), txt = (dir.path() / "daten.txt").string();
    Dataset d({Column::integers("a", {1})});
    write_table(d, xlsx, EN, "Daten");
    write_table(d, txt, EN, "Daten");
    // An XLSX file is a zip archive, and those start with the letters PK.
    EXPECT_EQ(read_file(xlsx).substr(0, 2), "PK");
    EXPECT_EQ(read_file(txt), "\xEF\xBB\xBF" "a\r\n1\r\n");
}

TEST(TableWriter, XlsxCellsKeepTheirKinds) {
    TempDir dir;
    std::string path = (dir.path() / "out.xlsx").string();
    write_table(every_kind(), path, EN, "Flug [1]: a/b?");
    std::string sheet = zip_entry(path, "xl/worksheets/sheet1.xml");
    // Row 1 of the sheet holds the names, so data row 0 is sheet row 2: A4 is the third value of
    // "n", and F3 the second of "s".
    std::vector<std::string> want = {
        // header row: names as text
        R"(<c r="B1" t="inlineStr"><is><t>x;y</t></is></c>)",
        R"(<c r="A2"><v>1</v></c>)",
        // beyond 2^53 an integer has no exact sheet number
        R"(<c r="A4" t="inlineStr"><is><t>9007199254740993</t></is></c>)",
        R"(<c r="B3"><v>1E-05</v></c>)",
        R"(<c r="D2" t="b"><v>1</v></c>)",
        R"(<c r="D3" t="b"><v>0</v></c>)",
        // 2024-05-01 12:30 is day 45413.5208333...
        R"(<c r="E2" s="1"><v>45413.52083333334</v></c>)",
        // a carriage return is kept in Excel's own escape
        "<c r=\"F3\" t=\"inlineStr\"><is><t>say \"hi\"_x000D_\ntwo</t></is></c>",
        R"(<c r="G2"><v>7</v></c>)",
        R"(<c r="G3" t="inlineStr"><is><t>Ölstand</t></is></c>)",
    };
    for (auto& w : want) EXPECT_NE(sheet.find(w), std::string::npos) << w << "\nin " << sheet;
    // missing values are empty cells, not written at all
    for (const char* absent : {R"(r="B4")", R"(r="E4")", R"(r="F4")"})
        EXPECT_EQ(sheet.find(absent), std::string::npos) << absent;
    // every date-time of the column has the millisecond format once one has a fraction
    EXPECT_NE(zip_entry(path, "xl/styles.xml").find(R"(formatCode="yyyy-mm-dd hh:mm:ss.000")"), std::string::npos);
    // Each of the five characters [ ] : / ? in the title becomes an underscore, while the spaces
    // stay.
    EXPECT_NE(zip_entry(path, "xl/workbook.xml").find(R"(<sheet name="Flug _1__ a_b_")"), std::string::npos);
}

// The sheet is read back after writing; shapes whose rows leave no row
// element (all missing, empty texts) must still count as written.
TEST(TableWriter, XlsxShapesWithoutCells) {
    using K = CellKind;
    const std::pair<const char*, Dataset> cases[] = {
        {"header only", Dataset({Column::integers("a", {})})},
        {"row of missing values", Dataset({Column::floats("a", {1.0, NaN, 2.0}), texts("b", {{K::Text, "x"}, {K::Missing, ""}, {K::Text, ""}})})},
        {"empty name", Dataset({texts("", {{K::Text, ""}})})},
        {"no columns", Dataset()},
    };
    TempDir dir;
    for (auto& [what, data] : cases) {
        std::string path = (dir.path() / "shape.xlsx").string();
        EXPECT_NO_THROW(write_table(data, path, EN, "s")) << what;
        // The closing tag shows that the sheet was written to its end, even when it has no cells.
        EXPECT_NE(zip_entry(path, "xl/worksheets/sheet1.xml").find("</worksheet>"), std::string::npos) << what;
    }
}

TEST(TableWriter, ExcelSheetNames) {
    // Apostrophes are stripped from both ends, and if nothing is left the name is "Sheet1".
    // "history" gets an underscore because Excel reserves that name. In the umlaut case 20
    // one-byte and 11 two-byte characters are kept: 31 characters in 42 bytes. An invalid byte
    // becomes U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"Daten", "Daten"},
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {"'quoted'", "quoted"},
        {"", "Sheet1"},
        {"'''", "Sheet1"},
        {"history", "history_"},
        {std::string(40, 'x'), std::string(31, 'x')},
        // 31 characters, not bytes
        {std::string(20, 'a') + "ääääääääääää", std::string(20, 'a') + "äääääääääää"},
        {"tab\there", "tab_here"},
        {"bad\xFF" "byte", "bad\xEF\xBF\xBD" "byte"},
    };
    for (auto& [wanted, name] : cases) EXPECT_EQ(excel_sheet_name(wanted), name) << wanted;
}

TEST(TableWriter, SheetTooSmallForTheTableIsRefusedBeforeWriting) {
    TempDir dir;
    std::string path = dir.write("big.xlsx", "old bytes");
    // A sheet has 1048576 rows and the names take one, which leaves 1048575 for data. One row more
    // is the smallest table that must be refused.
    Dataset big({Column::integers("i", std::vector<std::int64_t>(XLSX_MAX_DATA_ROWS + 1, 7))});
    try {
        write_table(big, path, EN, "big");
        FAIL() << "no refusal";
    } catch (const VeltaroError& e) {
        // The specific reason is nested as the error text inside the general export message, so
        // both translations are built here the same way.
        EXPECT_EQ(std::string(e.what()),
                  EN.tr("msg_export_failed", {{"error", EN.tr("msg_export_too_many_rows",
                                                             {{"rows", "1048576"}, {"limit", "1048575"}})}}));
    }
    EXPECT_EQ(read_file(path), "old bytes");
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"big.xlsx"});
    // CSV has no such limit
    write_table(big, (dir.path() / "big.csv").string(), EN, "");
}

TEST(TableWriter, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    // The output has to pass the 64 KiB limit in both forms. As CSV each line takes at least a
    // digit and two line-end bytes, so 200000 rows need over 600000 bytes. The values differ from
    // row to row because a constant column would compress to very little in the XLSX archive.
    std::vector<std::int64_t> many(200'000);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = std::int64_t(i) * 7919;
    Dataset data({Column::integers("v", many)});
    for (const char* name : {"keep.csv", "keep.xlsx"}) {
        TempDir dir;
        std::string path = dir.write(name, "the old export");
        {
            // The limit lives only in this inner block, so it is lifted before the folder is
            // inspected and the next name is tried.
            FileSizeLimit limit(64 * 1024);
            try {
                write_table(data, path, EN, "v");
                // ADD_FAILURE records the failure and carries on, whereas FAIL would return from
                // the test and skip the second form.
                ADD_FAILURE() << name << " written despite the failed write";
            } catch (const VeltaroError& e) {
                // rfind with start position 0 can match only at the beginning, so this is a prefix
                // test.
                EXPECT_EQ(std::string(e.what()).rfind("Export failed: ", 0), 0u) << e.what();
            }
        }
        // Comparing inside EXPECT_TRUE keeps the file content, possibly large, out of the failure
        // message.
        EXPECT_TRUE(read_file(path) == "the old export") << name;
        EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{name});
    }
}

TEST(TableWriter, FailuresNameTheCause) {
    TempDir dir;
    Dataset d({Column::integers("a", {1})});
    // A folder that already has the target name cannot be replaced by a file, so this path fails
    // although its parent exists. The other path fails because its parent is missing.
    fs::create_directory(dir.path() / "taken.csv");
    const std::string cases[] = {(dir.path() / "no-such-folder" / "x.csv").string(), (dir.path() / "taken.csv").string()};
    for (const std::string& path : cases) {
        try {
            write_table(d, path, EN, "");
            FAIL() << path;
        } catch (const VeltaroError& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind("Export failed: " + path + ": ", 0), 0u) << m;
        }
    }
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"taken.csv"});
}

TEST(TableWriter, SuccessReplacesTheOldFileWholly) {
    TempDir dir;
    // The old content is much longer than the new, so a file overwritten in place without being
    // shortened would show a tail of z.
    std::string path = dir.write("t.csv", std::string(10000, 'z'));
    // Group read is set in order to check that the replacement takes over the permissions of the
    // old file instead of those a new file would get.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_table(Dataset({Column::integers("a", {1})}), path, EN, "");
    EXPECT_EQ(read_file(path), "\xEF\xBB\xBF" "a\r\n1\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // a name near the file system's limit leaves no room for a longer temporary name
    std::string long_name = std::string(250, 'n') + ".csv";
    // The name is 254 bytes long, and common file systems allow 255.
    write_table(Dataset({Column::integers("a", {1})}), (dir.path() / long_name).string(), EN, "");
    EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{long_name, "t.csv"}));
}

TEST(TableWriter, CsvReadsBackAsTheSameValues) {
    TempDir dir;
    Dataset original = every_kind();
    // the text form of a mixed column's cells is all a CSV file can carry
    original = original.select({0, 1, 2}, {"n", "x;y", "whole", "ok", "t", "s"});
    std::string path = (dir.path() / "round.csv").string();
    // The column "t" comes back as text in the same form, so the second file can still match the
    // first byte for byte.
    write_table(original, path, EN, "");
    LoadedFile back = CSVLoader::load_csv(path, EN);
    expect_same_values(original, back.data);
    std::string again = (dir.path() / "again.csv").string();
    write_table(back.data, again, EN, "");
    EXPECT_EQ(read_file(again), read_file(path));
}

TEST(TableWriter, XlsxReadsBackAsTheSameValues) {
    TempDir dir;
    // 2^53 is the largest integer here because one more would be written as text, as the cell test
    // shows, and would not come back as a number.
    Dataset original({
        Column::integers("n", {1, -42, 9007199254740992}),
        Column::floats("x", {0.5, 1e-05, NaN}),
        Column::bools("ok", {1, 0, 1}),
        Column::datetimes("t", {at(2024, 5, 1, 12, 30, 0), at(2024, 5, 1, 12, 30, 0, 500000), MISSING_DATETIME}),
        texts("s", {{CellKind::Text, "a;b"}, {CellKind::Missing, ""}, {CellKind::Text, "Ölstand"}}),
    });
    std::string path = (dir.path() / "round.xlsx").string();
    write_table(original, path, EN, "round");
    LoadedFile back = ExcelLoader::load_excel(path, EN);
    expect_same_values(original, back.data);
    // expect_same_values skips the kind check for date-time columns, so it is made here: unlike
    // CSV, a sheet marks dates by their cell format.
    EXPECT_TRUE(back.data.column(3).is_datetime());
}
