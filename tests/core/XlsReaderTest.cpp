/*
 * Tests the loading of binary .xls workbooks through ExcelLoader with two kinds of input. Fixture
 * files are loaded and, where a twin is written as .xlsx during the test, compared with it cell by
 * cell. Where exact bytes matter, small helpers build records as strings, biff_stream joins them
 * into a workbook stream, and write_compound wraps that stream into a compound file on disk. The
 * damaged files come from the same helpers or from cutting and patching good bytes, and each is
 * checked for the start of its message and, where one is given, for its reason.
 */
#include <gtest/gtest.h>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>
#include <xlsxwriter.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/data/ExcelLoader.h"
#include "support/ColumnTexts.h"
#include "support/Failure.h"
#include "support/TempDir.h"
#include "support/WriteXlsx.h"

using namespace veltaro;
using veltaro::test::add_date_formats;
using veltaro::test::cells_of;
using veltaro::test::expect_columns;
using veltaro::test::failure_message;
using veltaro::test::TempDir;
using veltaro::test::write_xlsx;

namespace {

// The expected starts of error messages are made with this same translator, so rewording a
// translation does not break them; the reasons searched for are literal English.
const Translator T("en");

std::string fixture(const char* name) { return std::string(VELTARO_TEST_DATA_DIR) + "/xls/" + name; }

// The same table cell by cell: names, labels, kinds and each cell's kind and value.
void expect_same_table(const Dataset& got, const Dataset& want) {
    // Asserted, because the loops index both tables by the columns and rows of the wanted one. A
    // failure leaves only this helper; the calling test goes on.
    ASSERT_EQ(got.names(), want.names());
    ASSERT_EQ(got.labels(), want.labels());
    for (std::size_t c = 0; c < want.column_count(); ++c) {
        const Column& g = got.column(c);
        const Column& w = want.column(c);
        SCOPED_TRACE(w.name());
        EXPECT_EQ(g.kind(), w.kind());
        for (std::size_t r = 0; r < want.row_count(); ++r) {
            // The kind is compared beside the text, since a number 7 and a text "7" can print
            // alike.
            Cell a = g.cell(r), b = w.cell(r);
            EXPECT_EQ(a.kind, b.kind) << "row " << r;
            EXPECT_EQ(format_cell(g, r), format_cell(w, r)) << "row " << r;
        }
    }
}

// --- A minimal BIFF stream, record by record, for what xlwt does not write. ---

std::string u16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// The low half goes first, as BIFF is little-endian: 0x00010002 gives the bytes 02 00 01 00.
std::string u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
std::string f64(double v) {
    // Going through the integer bits fixes the byte order in the file, whatever the order of the
    // machine running the test.
    auto bits = std::bit_cast<std::uint64_t>(v);
    return u32(std::uint32_t(bits)) + u32(std::uint32_t(bits >> 32));
}
// The length counts the data alone, without the four bytes of id and length. u16 keeps the low 16
// bits, so the data must be shorter than 65536 bytes.
std::string rec(unsigned id, const std::string& data) { return u16(id) + u16(unsigned(data.size())) + data; }

constexpr unsigned BIFF8 = 0x0600, BIFF5 = 0x0500;

std::string bof(unsigned version, unsigned type) {
    // Version and type take four bytes, and zeros fill the rest: 16 bytes of data in BIFF8, 8 in
    // BIFF5. Type 0x0005 opens the globals and 0x0010 a worksheet.
    return rec(0x0809, u16(version) + u16(type) + std::string(version == BIFF8 ? 12 : 4, '\0'));
}
std::string eof() { return rec(0x000A, ""); }
// An 8-bit text with a 16-bit count, BIFF8 style (a flags byte of 0).
std::string text8(const std::string& latin1) { return u16(unsigned(latin1.size())) + '\0' + latin1; }
// The third field is the index of the cell's format. It stays 0 and the streams define no formats,
// so numbers written this way are read as plain numbers, not as dates.
std::string cell_head(unsigned row, unsigned col) { return u16(row) + u16(col) + u16(0); }
std::string number(unsigned row, unsigned col, double v) { return rec(0x0203, cell_head(row, col) + f64(v)); }
std::string label(unsigned row, unsigned col, const std::string& latin1) {
    return rec(0x0204, cell_head(row, col) + text8(latin1));
}
// A formula cell with its stored result (8 bytes) and a token array of one constant.
std::string formula(unsigned row, unsigned col, const std::string& result) {
    // The result must be exactly 8 bytes, or the fields after it shift. The token string is built
    // with an explicit length of 3 because it ends in a zero byte; taken as a plain C string it
    // would lose that byte and no longer match the count before it.
    return rec(0x0006, cell_head(row, col) + result + u16(0) + u32(0) + u16(3) + std::string("\x1E\x01\x00", 3));
}
// A stored result that is no number. The two 0xFF bytes at the end sit where a double has its sign
// and exponent and mark the other six as something else. Byte 0 is the type: 0 for a text in the
// record that follows, 1 for a boolean, 2 for an error, 3 for an empty text. Byte 2 holds the
// boolean or the error code.
std::string special(unsigned type, unsigned value = 0) {
    return std::string{char(type), 0, char(value), 0, 0, 0, char(0xFF), char(0xFF)};
}

// One sheet as input to biff_stream. The name is stored with a one-byte length, so it may have at
// most 255 bytes, and its bytes go out as they are: Latin-1 in BIFF8, the workbook's code page in
// BIFF5.
struct Sheet {
    std::string name;
    std::string cells; // records between the sheet's BOF and EOF
};

// Globals (BOF, extra records, one BOUNDSHEET per sheet, EOF), then the sheets.
std::string biff_stream(const std::vector<Sheet>& sheets, const std::string& globals = "", unsigned version = BIFF8) {
    auto boundsheet = [&](std::uint32_t offset, const std::string& name) {
        // A BIFF8 name has a flags byte between its length and its characters, a BIFF5 name has
        // none.
        std::string n = version == BIFF8 ? std::string(1, char(name.size())) + '\0' + name : std::string(1, char(name.size())) + name;
        return rec(0x0085, u32(offset) + '\0' + '\0' + n);
    };
    // Each BOUNDSHEET holds the offset of its sheet, which depends on the size of all BOUNDSHEETs
    // together. The offset has a fixed width, so records built with offset 0 already have their
    // final size, and head becomes the length of the whole globals part.
    std::size_t head = bof(version, 0x0005).size() + globals.size() + eof().size();
    for (const Sheet& s : sheets) head += boundsheet(0, s.name).size();
    std::string out = bof(version, 0x0005) + globals;
    std::string bodies;
    for (const Sheet& s : sheets) {
        // The bodies gathered so far are the distance from the end of the globals to this sheet.
        // The first sheet starts at head, the second at head plus the size of the first, so the
        // offset must be taken before the body is appended.
        out += boundsheet(std::uint32_t(head + bodies.size()), s.name);
        bodies += bof(version, 0x0010) + s.cells + eof();
    }
    return out + eof() + bodies;
}

// A compound file holding one stream, written by libgsf.
std::string write_compound(const TempDir& dir, const std::string& name, const std::string& stream,
                           const char* stream_name = "Workbook") {
    // A static local, so that libgsf is initialized on the first call and not again for later
    // files.
    static const bool ready = [] {
        gsf_init();
        return true;
    }();
    (void)ready;
    std::string path = (dir.path() / name).string();
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    GsfOutput* child = gsf_outfile_new_child(ole, stream_name, FALSE);
    // An EXPECT, since the fatal ASSERT forms work only in functions returning void and this one
    // returns the path.
    EXPECT_TRUE(gsf_output_write(child, stream.size(), reinterpret_cast<const guint8*>(stream.data())));
    // The stream is closed before its container, and the container before the sink is released,
    // because closing the container is what completes the compound file.
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    g_object_unref(sink);
    return path;
}

} // namespace

// Every kind of cell as xlwt writes it (RK, MULRK, NUMBER, shared texts,
// BOOLERR, dates by their format, a merged area) gives the table of the same
// content saved as .xlsx.
TEST(XlsReader, CellsMatchTheSameWorkbookAsXlsx) {
    TempDir dir;
    LoadedFile xls = ExcelLoader::load_excel(fixture("kinds.xls"), T);
    std::string xlsx = write_xlsx(dir, "kinds.xlsx", [](lxw_workbook* wb) {
        // The first sheet stays empty. The loader passes over it and takes "Messung", while the
        // list of sheets in the metadata still names both.
        workbook_add_worksheet(wb, "Leer");
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Messung");
        auto [date, stamp, clock] = add_date_formats(wb);
        const char* heads[] = {"count", "value", "note", "ok", "day", "stamp", "clock", "mixed"};
        for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
        // A numeric header cell, which has to become the column name "2020".
        worksheet_write_number(ws, 0, 8, 2020, nullptr);
        // One text with a Latin-1 letter, one with a character outside Latin-1 and one beyond 16
        // bits, which UTF-16 stores as a surrogate pair. The empty third note is not written at
        // all, so its cell is missing.
        const char* notes[] = {"ä x", "Ω \U0001F600", ""};
        for (int r = 1; r <= 3; ++r) {
            worksheet_write_number(ws, lxw_row_t(r), 0, r * 10, nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 1, r / 3.0, nullptr);
            if (*notes[r - 1]) worksheet_write_string(ws, lxw_row_t(r), 2, notes[r - 1], nullptr);
            worksheet_write_boolean(ws, lxw_row_t(r), 3, r == 1, nullptr);
            lxw_datetime d = {2024, 5, r, 0, 0, 0};
            worksheet_write_datetime(ws, lxw_row_t(r), 4, &d, date);
            // The seconds are 0, 0.25 and 0.5, so that fractions must survive; the second row is
            // the ".250000" checked below.
            lxw_datetime s = {2024, 5, 1, 12, 30, 0.25 * (r - 1)};
            worksheet_write_datetime(ws, lxw_row_t(r), 5, &s, stamp);
            // libxlsxwriter gives this date the serial day 0, so the cell holds a bare fraction of
            // a day and is read as a time of day.
            lxw_datetime t = {1899, 12, 31, 12, 30, double(r)};
            worksheet_write_datetime(ws, lxw_row_t(r), 6, &t, clock);
            worksheet_write_number(ws, lxw_row_t(r), 8, -r * 1.25, nullptr);
        }
        worksheet_write_number(ws, 1, 7, 7, nullptr);
        worksheet_write_string(ws, 2, 7, "Wort", nullptr);
        // Row 5 holds only an error cell in the .xls, which is missing: the row goes.
        worksheet_write_number(ws, 5, 0, 123456789012.0, nullptr);
        // The merge call takes a text for its first cell, so the area is merged with an empty one
        // and the number is put into that cell afterwards.
        worksheet_merge_range(ws, 6, 0, 6, 1, "", nullptr);
        worksheet_write_number(ws, 6, 0, 99, nullptr);
    });
    LoadedFile want = ExcelLoader::load_excel(xlsx, T);
    expect_same_table(xls.data, want.data);

    // And the table is the right one, not the same fault twice.
    const Dataset& d = xls.data;
    // Labels count the rows below the header from 0 and include dropped ones. Sheet row 5 would be
    // label 3, so the labels jump from 2 to 4.
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{0, 1, 2, 4, 5}));
    EXPECT_EQ(d.find("count")->kind(), Kind::Integer);
    // 123456789012 does not fit into 32 bits, yet the column must stay an integer one.
    EXPECT_EQ(cells_of(*d.find("count"), ""), (std::vector<std::string>{"10", "20", "30", "123456789012", "99"}));
    EXPECT_EQ(cells_of(*d.find("note"), ""), (std::vector<std::string>{"ä x", "Ω \U0001F600", "", "", ""}));
    EXPECT_EQ(cells_of(*d.find("stamp"), "")[1], "2024-05-01 12:30:00.250000");
    EXPECT_EQ(d.find("clock")->cell_kind(0), CellKind::TimeOfDay);
    EXPECT_EQ(cells_of(*d.find("2020"), "")[0], "-1.25");
    EXPECT_EQ(cells_of(*d.find("mixed"), ""), (std::vector<std::string>{"7", "Wort", "", "", ""}));
    EXPECT_EQ(meta_text(xls.meta, "format"), "XLS");
    EXPECT_EQ(meta_text(xls.meta, "sheet_name"), "Messung");
    EXPECT_EQ(meta_text(xls.meta, "workbook_sheets"), "Leer, Messung");
}

// A BIFF8 record holds at most 8224 bytes of data, so a table of shared texts this large has to
// run on in CONTINUE records, and a break can fall inside a text.
TEST(XlsReader, SharedTextsGoOnAcrossContinueRecords) {
    TempDir dir;
    // The number makes each text distinct, so each needs its own entry in the shared table. The 0
    // to 6 umlauts vary the lengths, and with them the places where a record ends.
    auto text_of = [](int i) {
        std::string t = "Zeile " + std::to_string(i) + " ";
        for (int k = 0; k < i % 7; ++k) t += "ä";
        return t;
    };
    // The 5000 omegas need 16-bit characters and so take 10000 bytes, more than one record can
    // hold, which forces a break inside this text.
    std::string long_text;
    for (int i = 0; i < 5000; ++i) long_text += "Ω";
    long_text += std::string(3000, 'x');
    // The fixture holds the same texts as text_of and long_text produce, so neither can change
    // without a new fixture.
    LoadedFile xls = ExcelLoader::load_excel(fixture("long_texts.xls"), T);
    std::string xlsx = write_xlsx(dir, "long.xlsx", [&](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Texte");
        worksheet_write_string(ws, 0, 0, "text", nullptr);
        worksheet_write_string(ws, 0, 1, "n", nullptr);
        for (int i = 1; i <= 1200; ++i) {
            worksheet_write_string(ws, lxw_row_t(i), 0, text_of(i).c_str(), nullptr);
            worksheet_write_number(ws, lxw_row_t(i), 1, i, nullptr);
        }
        worksheet_write_string(ws, 1201, 0, long_text.c_str(), nullptr);
        worksheet_write_number(ws, 1201, 1, 0, nullptr);
    });
    expect_same_table(xls.data, ExcelLoader::load_excel(xlsx, T).data);
    // 1200 short texts and the long one. Asserted, because the next check reads the last row by
    // its index.
    ASSERT_EQ(xls.data.row_count(), 1201u);
    EXPECT_EQ(xls.data.column(0).text_at(1200), long_text);
}

TEST(XlsReader, TheSheetsFirstRowIsTheHeaderEvenWhenEmpty) {
    // Rows 1 and 2 and column A are empty, the values fill B3:D6.
    TempDir dir;
    std::string xlsx = write_xlsx(dir, "geometry.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Lage");
        // r counts from 0, so r = 2 is sheet row 3 and writes "B3", 3 and 0.75.
        for (int r = 2; r < 6; ++r) {
            worksheet_write_string(ws, lxw_row_t(r), 1, ("B" + std::to_string(r + 1)).c_str(), nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 2, r + 1, nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 3, (r + 1) / 4.0, nullptr);
        }
    });
    // The literal checks below look at the .xlsx table; they hold for the .xls as well because the
    // two are compared first.
    LoadedFile want = ExcelLoader::load_excel(xlsx, T);
    expect_same_table(ExcelLoader::load_excel(fixture("geometry.xls"), T).data, want.data);

    // The empty row 1 names the columns as empty header cells; all four filled
    // rows are data, below the dropped empty row 2 (label 0).
    const Dataset& d = want.data;
    // The empty column A is dropped, but the generated names keep the zero-based sheet position,
    // so column B is "Unnamed: 1".
    EXPECT_EQ(d.names(), (std::vector<std::string>{"Unnamed: 1", "Unnamed: 2", "Unnamed: 3"}));
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{1, 2, 3, 4}));
    expect_columns(d, {
        {"Unnamed: 1", Kind::Text, {"B3", "B4", "B5", "B6"}},
        {"Unnamed: 2", Kind::Integer, {"3", "4", "5", "6"}},
        {"Unnamed: 3", Kind::Float, {"0.75", "1", "1.25", "1.5"}},
    });
}

TEST(XlsReader, Dates1904CountFromTheirOwnEpoch) {
    LoadedFile f = ExcelLoader::load_excel(fixture("dates1904.xls"), T);
    // The 1904 system starts 1462 days after the usual one. Read with the usual epoch, this date
    // would come out as 2020-02-28.
    EXPECT_EQ(cells_of(f.data.column(0), ""), std::vector<std::string>{"2024-02-29 06:00:00"});
}

TEST(XlsReader, FormulasGiveTheirStoredResults) {
    TempDir dir;
    // A text result split over a CONTINUE record that switches to 16-bit characters.
    const std::string split_text = rec(0x0207, u16(4) + '\0' + "ab") + rec(0x003C, std::string("\x01", 1) + u16(0x03A9) + u16('c'));
    // A text result lies in a STRING record (0x0207) directly after its formula, so the order of
    // these parts matters. The split text announces four characters and gives "ab" as single
    // bytes; its CONTINUE record opens with a new flags byte of 1 and brings the other two as
    // 16-bit units.
    const std::string cells = label(0, 0, "num") + label(0, 1, "whole") + label(0, 2, "text") + label(0, 3, "flag") +
                              label(0, 4, "err") + label(0, 5, "empty") + label(0, 6, "split") +
                              formula(1, 0, f64(2.5)) + formula(1, 1, f64(40)) +
                              formula(1, 2, special(0)) + rec(0x0207, text8("Ergebnis")) +
                              formula(1, 3, special(1, 1)) + formula(1, 4, special(2, 7)) + formula(1, 5, special(3)) +
                              formula(1, 6, special(0)) + split_text +
                              formula(2, 0, f64(-1)) + formula(2, 1, f64(41)) + formula(2, 2, special(0)) +
                              rec(0x0207, text8("")) + formula(2, 3, special(1, 0)) + number(2, 4, 1) +
                              number(2, 5, 1) + number(2, 6, 1);
    LoadedFile f = ExcelLoader::load_excel(write_compound(dir, "formulas.xls", biff_stream({{"F", cells}})), T);
    const Dataset& d = f.data;
    ASSERT_EQ(d.names(), (std::vector<std::string>{"num", "whole", "text", "flag", "err", "empty", "split"}));
    // An error and an empty text as first result both read as missing. The whole number 1 below
    // such a gap makes a Float column, while "whole" without a gap stays Integer. In "split" the
    // number beside a text becomes the text "1".
    expect_columns(d, {
        {"num", Kind::Float, {"2.5", "-1"}},
        {"whole", Kind::Integer, {"40", "41"}},
        {"text", Kind::Text, {"Ergebnis", ""}},
        {"flag", Kind::Bool, {"True", "False"}},
        {"err", Kind::Float, {"", "1"}},
        {"empty", Kind::Float, {"", "1"}},
        {"split", Kind::Text, {"abΩc", "1"}},
    });
}

TEST(XlsReader, Biff5TextsAreInTheWorkbooksCodePage) {
    TempDir dir;
    // BIFF5 texts: a 16-bit count and bytes in Windows-1252 (0xE4 'ä', 0x80 '€').
    auto label5 = [](unsigned row, unsigned col, const std::string& bytes) {
        // Unlike text8, there is no flags byte after the count.
        return rec(0x0204, cell_head(row, col) + u16(unsigned(bytes.size())) + bytes);
    };
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it shows
    // that the code page is applied; 0xE4 is the same letter in both.
    const std::string cells = label5(0, 0, "Ma\xE4") + label5(0, 1, "n") + label5(1, 0, "5 \x80") + number(1, 1, 3);
    // The CODEPAGE record stands in the globals ahead of the BOUNDSHEET, whose name has to be
    // decoded with it too.
    const std::string stream = biff_stream({{"Bl\xE4tter", cells}}, rec(0x0042, u16(1252)), BIFF5);
    // BIFF5 workbooks keep their stream under the name "Book", BIFF8 ones under "Workbook".
    LoadedFile f = ExcelLoader::load_excel(write_compound(dir, "old.xls", stream, "Book"), T);
    EXPECT_EQ(f.data.names(), (std::vector<std::string>{"Maä", "n"}));
    EXPECT_EQ(cells_of(f.data.column(0), ""), std::vector<std::string>{"5 €"});
    EXPECT_EQ(meta_text(f.meta, "sheet_name"), "Blätter");
}

TEST(XlsReader, DamagedOrHostileFilesFailQuicklyWithTheReason) {
    TempDir dir;
    // One header and one value make a table that just loads; the case with the header alone has to
    // fail.
    const std::string good_cells = label(0, 0, "h") + number(1, 0, 1);
    const std::string good = biff_stream({{"S", good_cells}});
    // The only sheet lies at the end of the stream. Cutting off exactly this many bytes leaves the
    // globals whole, with a BOUNDSHEET offset that points to the very end.
    const std::size_t sheet_bytes = bof(BIFF8, 0x0010).size() + good_cells.size() + eof().size();
    std::string kinds = veltaro::test::read_file(fixture("kinds.xls"));
    // An SST that announces a million texts and holds one.
    const std::string lying_sst = rec(0x00FC, u32(1) + u32(1000000) + text8("x"));
    // A text that announces more characters than its records hold.
    const std::string cut_sst = rec(0x00FC, u32(1) + u32(1) + u16(60000) + '\0' + "abc");
    // A phonetic block of 4 GB after the characters.
    const std::string huge_phonetic = rec(0x00FC, u32(1) + u32(1) + u16(1) + '\x04' + u32(0xFFFFFFFF) + "a");
    // The stream ends in the sheet's EOF record, which has no data, so its last two bytes are the
    // length field.
    std::string record_past_end = good;
    record_past_end.replace(record_past_end.size() - 2, 2, u16(0xFFFF)); // the last EOF announces 65535 bytes
    std::string random_bytes;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same bytes in each run,
    // so a failure can be repeated.
    std::uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) random_bytes += char((x = x * 1103515245 + 12345) >> 24);
    std::string bad_version = good;
    // The first four bytes are the id and length of the BOF record, so its version field starts at
    // offset 4.
    bad_version.replace(4, 2, u16(0x0400));

    // An empty argument leaves the fixed text of the message, which serves as the expected start.
    // This works as long as the placeholder stands at the end of the translation.
    const std::string read = T.tr("err_excel_read", {{"exc", ""}});
    const std::string no_table = T.tr("err_excel_no_usable_table", {{"error", ""}});
    // An empty reason is found in any message, so such cases check the start alone.
    struct Case { const char* name; std::string path; std::string start; std::string reason; };
    const Case cases[] = {
        {"encrypted", write_compound(dir, "enc.xls", biff_stream({{"S", good_cells}}, rec(0x002F, u16(1) + std::string(52, '\0')))),
         read, "encrypted"},
        {"unknown BIFF version", write_compound(dir, "ver.xls", bad_version), read, "unknown BIFF version 0x0400"},
        {"no BOF first", write_compound(dir, "nobof.xls", eof() + good), read, "does not start with a BOF"},
        {"no workbook stream", write_compound(dir, "doc.xls", good, "WordDocument"), read, "no workbook stream"},
        {"random bytes as stream", write_compound(dir, "random.xls", random_bytes), read, ""},
        {"file cut in half", dir.write("cut.xls", kinds.substr(0, kinds.size() / 2)), read, ""},
        {"SST count lies", write_compound(dir, "sst.xls", biff_stream({{"S", good_cells}}, lying_sst)), read,
         "announces 1000000 texts but holds 1"},
        {"SST text cut short", write_compound(dir, "sstcut.xls", biff_stream({{"S", good_cells}}, cut_sst)), read, "ends before"},
        {"huge phonetic block", write_compound(dir, "phon.xls", biff_stream({{"S", good_cells}}, huge_phonetic)), read,
         "ends before"},
        {"record past the end", write_compound(dir, "past.xls", record_past_end), no_table, "announces 65535 bytes"},
        {"sheet outside the stream", write_compound(dir, "outside.xls", good.substr(0, good.size() - sheet_bytes)), read,
         "outside the workbook stream"},
        {"shared text out of range",
         write_compound(dir, "sstindex.xls", biff_stream({{"S", rec(0x00FD, cell_head(0, 0) + u32(5))}})), no_table,
         "refers to shared string 5, but the table holds 0"},
        {"MULRK of broken length",
         write_compound(dir, "mulrk.xls", biff_stream({{"S", rec(0x00BD, u16(0) + u16(0) + std::string(7, '\0'))}})),
         no_table, "does not fit whole cells"},
        {"overlapping merged areas",
         write_compound(dir, "merged.xls", biff_stream({{"S", good_cells + rec(0x00E5, u16(3) + u16(0) + u16(1) + u16(0) + u16(0) +
                                                                                     u16(0) + u16(1) + u16(0) + u16(0) +
                                                                                     u16(0) + u16(1) + u16(0) + u16(0))}})),
         no_table, "merged areas overlap"},
        {"cell far out",
         write_compound(dir, "far.xls", biff_stream({{"S", number(0, 0, 1) + number(65535, 255, 1)}})), read, "exceeds"},
        {"header only", write_compound(dir, "head.xls", biff_stream({{"S", label(0, 0, "h")}})), T.tr("err_excel_no_sheet"), ""},
    };
    WorkbookLimits limits;
    // The "cell far out" file stores two cells, but they span 65536 rows by 256 columns, or
    // 16,777,216 cells, which is above this limit.
    limits.max_sheet_cells = 1'000'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = failure_message([&] { ExcelLoader::load_excel(c.path, T, limits); });
        EXPECT_EQ(message.substr(0, c.start.size()), c.start) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // The intact stream reads, so each case above fails for its own fault.
    EXPECT_EQ(cells_of(ExcelLoader::load_excel(write_compound(dir, "good.xls", good), T).data.column(0), ""),
              std::vector<std::string>{"1"});
}

// A root directory entry with siblings is damaged (a valid file has none);
// libgsf would parse them into entries it never frees. The file reads as it
// always did, and a sanitized run reports no leak.
TEST(XlsReader, ARootEntryWithSiblingsReadsAsBeforeWithoutALeak) {
    TempDir dir;
    const std::string kinds = veltaro::test::read_file(fixture("kinds.xls"));
    // kinds.xls: 512-byte sectors, the directory in sector 9, so the root entry
    // lies at 512 + 9 * 512 and its right sibling link at 0x48 in it.
    const std::size_t right_sibling = 512 + 9 * 512 + 0x48;
    // Four 0xFF bytes mark the absence of a sibling. If the fixture changed and its directory
    // moved, the test would stop here instead of patching unrelated bytes.
    ASSERT_EQ(kinds.substr(right_sibling, 4), std::string(4, '\xFF'));
    std::string damaged = kinds;
    // The explicit length keeps the zero bytes. Without it the replacement would be one byte long,
    // and the rest of the file would shift by three.
    damaged.replace(right_sibling, 4, std::string("\x01\x00\x00\x00", 4));
    const LoadedFile want = ExcelLoader::load_excel(fixture("kinds.xls"), T);
    expect_same_table(ExcelLoader::load_excel(dir.write("siblings.xls", damaged), T).data, want.data);
}
