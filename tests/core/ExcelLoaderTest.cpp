#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <functional>
#include <map>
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

// The loader and the expected messages share this translator, so rewording a translation does not
// break the comparisons. Only the reasons spelled out in the tests are tied to a wording.
const Translator T("en");

ImportSettings sheet_named(const std::string& name) {
    ImportSettings settings;
    settings.sheet.choose(name);
    return settings;
}

// A ZIP container with the given parts, for the shapes other writers produce.
using Parts = std::map<std::string, std::string>;
std::string write_zip(const TempDir& dir, const std::string& name, const Parts& parts) {
    std::string path = (dir.path() / name).string();
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [part, content] : parts) {
        // The last argument 0 leaves the buffer with the caller, and libzip reads it only in
        // zip_close. The strings in parts therefore have to live and stay unchanged until then; a
        // temporary copy of content here would dangle.
        zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
        zip_file_add(z, part.c_str(), src, ZIP_FL_OVERWRITE);
    }
    // The archive is written only now, so errors in adding or writing the parts surface here
    // rather than in the loop.
    EXPECT_EQ(zip_close(z), 0);
    return path;
}

// The prefix r has to be declared as well, because package names the relationship of each sheet in
// an r:id attribute.
const char* const MAIN_NS = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const char* const REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The tail goes behind the sheet data, which is where the format expects elements such as
// mergeCells.
std::string sheet_xml(const std::string& rows, const std::string& tail = "") {
    return std::string("<worksheet ") + MAIN_NS + "><sheetData>" + rows + "</sheetData>" + tail + "</worksheet>";
}

// A minimal package as openpyxl writes it: absolute relationship targets.
// sheets: name -> sheet XML ("" leaves the part out).
Parts package(const std::vector<std::pair<std::string, std::string>>& sheets, const std::string& workbook_pr = "",
              const std::string& shared_strings = "", const std::string& styles = "") {
    // The keys are paths inside the archive and have no leading slash, whereas the absolute
    // relationship targets start with one: "/xl/workbook.xml" points to the key "xl/workbook.xml".
    Parts p;
    p["_rels/.rels"] = std::string("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                   "<Relationship Id=\"rId1\" Type=\"") + REL + "officeDocument\" Target=\"/xl/workbook.xml\"/>"
                       "</Relationships>";
    std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    std::string list;
    // One number ties the pieces of a sheet together: the first sheet gets sheetId 1, the
    // relationship rId1 and the part sheet1.xml. If they went apart, a name would lead to the
    // wrong sheet or to none.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::string n = std::to_string(i + 1);
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + REL + "worksheet\" Target=\"/xl/worksheets/sheet" + n + ".xml\"/>";
        list += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        // A sheet without XML is still listed in the workbook and in the relationships, so the
        // loader looks for its part and does not find it.
        if (!sheets[i].second.empty()) p["xl/worksheets/sheet" + n + ".xml"] = sheets[i].second;
    }
    // Relationships to parts the reader does not need, one of them missing.
    rels += std::string("<Relationship Id=\"rTheme\" Type=\"") + REL + "theme\" Target=\"theme/theme1.xml\"/>";
    // Without a table, a cell of type "s" points to a string that does not exist, which the
    // bad-file cases use on purpose.
    if (!shared_strings.empty()) {
        rels += std::string("<Relationship Id=\"rS\" Type=\"") + REL + "sharedStrings\" Target=\"/xl/sharedStrings.xml\"/>";
        p["xl/sharedStrings.xml"] = shared_strings;
    }
    if (!styles.empty()) {
        // Unlike the shared strings, this target is relative and has to be resolved against the
        // folder of the workbook part, giving xl/styles.xml. Both forms are thus covered by one
        // package.
        rels += std::string("<Relationship Id=\"rSt\" Type=\"") + REL + "styles\" Target=\"styles.xml\"/>";
        p["xl/styles.xml"] = styles;
    }
    p["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    p["xl/workbook.xml"] = std::string("<workbook ") + MAIN_NS + ">" + workbook_pr + "<sheets>" + list + "</sheets></workbook>";
    return p;
}

// With an empty reason the message ends where the reason would begin, so it can be compared as a
// prefix. That works only while the placeholder stands last in the translated text.
std::string read_failure_prefix() { return T.tr("err_excel_read", {{"exc", ""}}); }

} // namespace

TEST(ExcelLoader, ReadsEveryKindOfCellWrittenByLibxlsxwriter) {
    TempDir dir;
    std::string path = write_xlsx(dir, "kinds.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Messung");
        // A workbook stores a date as a plain number; the cell format alone tells the reader to
        // see a day, a time stamp or a clock time in it.
        auto [date, stamp, clock] = add_date_formats(wb);
        const char* heads[] = {"count", "value", "note", "ok", "day", "stamp", "clock", "twice"};
        for (int c = 0; c < 8; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), heads[c], nullptr);
        // This heading is a number, not a text, and has to come back as the column name "2020".
        worksheet_write_number(ws, 0, 8, 2020, nullptr);
        for (int r = 1; r <= 2; ++r) {
            worksheet_write_number(ws, lxw_row_t(r), 0, r * 10, nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 1, r + 0.25, nullptr);
            worksheet_write_string(ws, lxw_row_t(r), 2, r == 1 ? "ä x" : "b", nullptr);
            worksheet_write_boolean(ws, lxw_row_t(r), 3, r == 1, nullptr);
            lxw_datetime d = {2024, 5, r, 0, 0, 0};
            worksheet_write_datetime(ws, lxw_row_t(r), 4, &d, date);
            lxw_datetime s = {2024, 5, 1, 12, 30, r == 1 ? 0.0 : 0.5};
            worksheet_write_datetime(ws, lxw_row_t(r), 5, &s, stamp);
            // libxlsxwriter counts 1899-12-31 as day zero, so only the fraction of a day is
            // stored: 12:30:01 for r = 1. The loader has to return a time without a date.
            lxw_datetime t = {1899, 12, 31, 12, 30, double(r)};
            worksheet_write_datetime(ws, lxw_row_t(r), 6, &t, clock);
            // Formulas count rows from 1 and the C API from 0, so the data row r = 1 refers to A2.
            std::string f = "=A" + std::to_string(r + 1) + "*2";
            // libxlsxwriter calculates nothing, so the result is stored along with the formula.
            // The loader is expected to return that number, 20 for r = 1.
            worksheet_write_formula_num(ws, lxw_row_t(r), 7, f.c_str(), nullptr, r * 20);
            worksheet_write_number(ws, lxw_row_t(r), 8, r, nullptr);
        }
    });
    LoadedFile f = ExcelLoader::load_excel(path, T);
    const Dataset& d = f.data;
    // A wrong column list ends the test here, before find("clock") is dereferenced below.
    ASSERT_EQ(d.names(), (std::vector<std::string>{"count", "value", "note", "ok", "day", "stamp", "clock", "twice", "2020"}));
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{0, 1}));
    expect_columns(d, {
        {"count", Kind::Integer, {"10", "20"}},
        {"value", Kind::Float, {"1.25", "2.25"}},
        {"note", Kind::Text, {"ä x", "b"}},
        {"ok", Kind::Bool, {"True", "False"}},
        {"day", Kind::DateTime, {"2024-05-01 00:00:00", "2024-05-02 00:00:00"}},
        {"stamp", Kind::DateTime, {"2024-05-01 12:30:00", "2024-05-01 12:30:00.500000"}},
        {"clock", Kind::Text, {"12:30:01", "12:30:02"}},
        {"twice", Kind::Integer, {"20", "40"}},
        {"2020", Kind::Integer, {"1", "2"}},
    });
    // There is no column kind for times of day: the column is text, and the single cell remembers
    // what it was.
    EXPECT_EQ(d.find("clock")->cell_kind(0), CellKind::TimeOfDay);
    EXPECT_EQ(meta_text(f.meta, "format"), "XLSX");
    EXPECT_EQ(meta_text(f.meta, "encoding"), "-");
    EXPECT_EQ(meta_text(f.meta, "separator"), "-");
    EXPECT_EQ(meta_text(f.meta, "sheet_name"), "Messung");
    // The sheet names are kept as a list even when there is one; meta_text joins such a list with
    // commas, as the next test shows.
    EXPECT_EQ(std::get<std::vector<std::string>>(f.meta.at("workbook_sheets")), std::vector<std::string>{"Messung"});
}

// An empty sheet, one with a header only, then two with data; the last has an
// empty row, an empty column and decimal-comma texts.
std::string write_four_sheets(const TempDir& dir) {
    return write_xlsx(dir, "sheets.xlsx", [](lxw_workbook* wb) {
        workbook_add_worksheet(wb, "Leer");
        lxw_worksheet* header_only = workbook_add_worksheet(wb, "Kopf");
        worksheet_write_string(header_only, 0, 0, "a", nullptr);
        worksheet_write_string(header_only, 0, 1, "b", nullptr);
        lxw_worksheet* data = workbook_add_worksheet(wb, "Daten");
        worksheet_write_string(data, 0, 0, "x", nullptr);
        worksheet_write_number(data, 1, 0, 1.5, nullptr);
        lxw_worksheet* later = workbook_add_worksheet(wb, "Später");
        worksheet_write_string(later, 0, 0, "y", nullptr);
        worksheet_write_string(later, 0, 2, "wt", nullptr);
        const char* weights[] = {"2,62", "2,875"};
        // Only the sheet rows 1 and 3 are filled, so row 2 stays empty. The integer division r / 2
        // turns them into the indexes 0 and 1, and 6 + r gives the numbers 7 and 9. Column 1 is
        // never written.
        for (int r : {1, 3}) {
            worksheet_write_number(later, lxw_row_t(r), 0, 6 + r, nullptr);
            worksheet_write_string(later, lxw_row_t(r), 2, weights[r / 2], nullptr);
        }
    });
}

TEST(ExcelLoader, TakesTheFirstSheetThatKeepsAColumn) {
    TempDir dir;
    LoadedFile f = ExcelLoader::load_excel(write_four_sheets(dir), T);
    // "Leer" has no cells, and "Kopf" has headings without a value below them, so neither keeps a
    // column. "Daten" is the first that does, although "Später" would be usable too.
    EXPECT_EQ(meta_text(f.meta, "sheet_name"), "Daten");
    EXPECT_EQ(meta_text(f.meta, "workbook_sheets"), "Leer, Kopf, Daten, Später");
    EXPECT_EQ(f.data.names(), std::vector<std::string>{"x"});
}

TEST(ExcelLoader, DropsEmptyRowsAndColumnsAndKeepsRowLabels) {
    TempDir dir;
    std::string path = write_xlsx(dir, "gaps.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
        // Columns: n, (empty, no heading), flag, only_heading, notes, repeated "n".
        worksheet_write_string(ws, 0, 0, "n", nullptr);
        worksheet_write_string(ws, 0, 2, "flag", nullptr);
        worksheet_write_string(ws, 0, 3, "only_heading", nullptr);
        worksheet_write_string(ws, 0, 4, "notes", nullptr);
        worksheet_write_string(ws, 0, 5, "n", nullptr);
        const int data_rows[] = {1, 2, 4, 5}; // sheet row 3 (the third data row) stays empty
        for (int r : data_rows) {
            worksheet_write_number(ws, lxw_row_t(r), 0, r, nullptr);
            worksheet_write_boolean(ws, lxw_row_t(r), 2, r % 2, nullptr);
            worksheet_write_number(ws, lxw_row_t(r), 5, r, nullptr);
        }
        // The format is needed, since libxlsxwriter writes no blank cell without one. The sheet
        // then holds a cell in column 1 that has a style but no value, and it must not save the
        // column from being dropped.
        worksheet_write_blank(ws, 3, 1, workbook_add_format(wb)); // a formatted but empty cell
        // Ten rows in all: eight numbers and two notes in "notes".
        for (int r = 1; r <= 10; ++r) {
            // Sheet row 0 holds the headings, so the rows 3 and 7 become the data rows 2 and 6,
            // which are checked as missing further down.
            if (r == 3 || r == 7) worksheet_write_string(ws, lxw_row_t(r), 4, r == 3 ? "defekt" : "n/a", nullptr);
            else worksheet_write_number(ws, lxw_row_t(r), 4, r * 1.5, nullptr);
        }
    });
    LoadedFile f = ExcelLoader::load_excel(path, T);
    const Dataset& d = f.data;
    // "only_heading" goes because nothing stands below it, and the second "n" is renamed to "n.1"
    // to keep the names unique.
    EXPECT_EQ(d.names(), (std::vector<std::string>{"n", "flag", "notes", "n.1"}));
    // Data row 2 holds nothing but the text "defekt", which turns into a missing value once the
    // column is numeric. Its label stays, so empty rows have to be judged by the cells as read,
    // before the conversion.
    EXPECT_EQ(d.labels(), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Without the notes column the third data row is empty and gone.
    std::string gap = write_xlsx(dir, "gap.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
        worksheet_write_string(ws, 0, 0, "n", nullptr);
        worksheet_write_string(ws, 0, 2, "flag", nullptr);
        for (int r : {1, 2, 4, 5}) {
            worksheet_write_number(ws, lxw_row_t(r), 0, r, nullptr);
            worksheet_write_boolean(ws, lxw_row_t(r), 2, r % 2, nullptr);
        }
    });
    LoadedFile g = ExcelLoader::load_excel(gap, T);
    EXPECT_EQ(g.data.names(), (std::vector<std::string>{"n", "flag"}));
    // The labels count the data rows of the sheet, not the rows that are left, so 2 is skipped and
    // each row can still be traced to its place in the workbook.
    EXPECT_EQ(g.data.labels(), (std::vector<std::int64_t>{0, 1, 3, 4}));
    // The dropped row leaves no missing value behind: the kinds stay integer and true/false.
    EXPECT_EQ(g.data.column(0).kind(), Kind::Integer);
    EXPECT_EQ(g.data.column(1).kind(), Kind::Bool);

    // Numbers with two notes among ten rows become numeric, the notes missing.
    const Column& notes = *d.find("notes");
    // Eight numbers among ten cells, a share of 0.8, are enough here to convert the column. It
    // becomes Float, as values such as 1.5 are not whole.
    EXPECT_EQ(notes.kind(), Kind::Float);
    EXPECT_TRUE(notes.is_missing(2));
    EXPECT_TRUE(notes.is_missing(6));
    EXPECT_DOUBLE_EQ(notes.number_at(0), 1.5);
}

TEST(ExcelLoader, KeepsEachCellsKindInAMixedColumn) {
    TempDir dir;
    std::string path = write_xlsx(dir, "mixed.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
        lxw_format* date = workbook_add_format(wb);
        format_set_num_format(date, "yyyy-mm-dd");
        worksheet_write_string(ws, 0, 0, "mixed", nullptr);
        worksheet_write_number(ws, 1, 0, 3, nullptr);
        worksheet_write_string(ws, 2, 0, "Wort", nullptr);
        lxw_datetime d = {2024, 1, 2, 0, 0, 0};
        worksheet_write_datetime(ws, 3, 0, &d, date);
        worksheet_write_boolean(ws, 4, 0, 1, nullptr);
    });
    LoadedFile f = ExcelLoader::load_excel(path, T);
    const Column& c = f.data.column(0);
    // One word among other values makes the whole column text. What each cell was in the workbook
    // is kept beside it, and the checks below ask for that cell by cell.
    ASSERT_EQ(c.kind(), Kind::Text);
    EXPECT_EQ(c.cell_kind(0), CellKind::Integer);
    EXPECT_EQ(c.cell_kind(1), CellKind::Text);
    EXPECT_EQ(c.cell_kind(2), CellKind::DateTime);
    EXPECT_EQ(c.cell_kind(3), CellKind::Bool);
    EXPECT_EQ(cells_of(c, ""), (std::vector<std::string>{"3", "Wort", "2024-01-02 00:00:00", "True"}));
}

TEST(ExcelLoader, ReadsInlineStringsOfConstantMemoryMode) {
    TempDir dir;
    std::string path = write_xlsx(
        dir, "streamed.xlsx",
        [](lxw_workbook* wb) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
            // In constant memory mode libxlsxwriter writes a row out as soon as a later one
            // begins, so the cells have to come row by row. It keeps no shared string table
            // either, which is why the texts end up inside the cells.
            worksheet_write_string(ws, 0, 0, "Name", nullptr);
            worksheet_write_string(ws, 0, 1, "Wert", nullptr);
            // The markup characters are escaped in the XML and have to come back as they were,
            // together with the umlauts in UTF-8.
            worksheet_write_string(ws, 1, 0, "Größe & <Maß>", nullptr);
            worksheet_write_number(ws, 1, 1, 4, nullptr);
        },
        true);
    LoadedFile f = ExcelLoader::load_excel(path, T);
    EXPECT_EQ(f.data.names(), (std::vector<std::string>{"Name", "Wert"}));
    EXPECT_EQ(cells_of(f.data.column(0), ""), std::vector<std::string>{"Größe & <Maß>"});
}

TEST(ExcelLoader, ReadsThePartsOtherWritersProduce) {
    TempDir dir;
    // Shared strings with rich-text runs, a phonetic hint and an escaped carriage return.
    const std::string strings = std::string("<sst ") + MAIN_NS + ">"
        "<si><t>Kopf</t></si>"
        "<si><r><t>Te</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">il 2</t></r><rPh><t>x</t></rPh></si>"
        "<si><t>a_x000D_b</t></si></sst>";
    // The s attribute of a cell is an index into cellXfs: 1 leads to format 164, a date, 2 to
    // format 165, a number, and 3 to the built-in date format 14. The entry under cellStyleXfs
    // must not be counted, or each index would be off by one.
    const std::string styles = std::string("<styleSheet ") + MAIN_NS + ">"
        "<numFmts><numFmt numFmtId=\"164\" formatCode=\"[$-407]dd/mm/yyyy\\ hh:mm\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"&quot;d&quot;0.00\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
    // Prefixed element names, cells without references, and every cell type.
    const std::string rows =
        "<x:row r=\"1\" xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<x:c t=\"s\"><x:v>0</x:v></x:c><x:c t=\"inlineStr\"><x:is><x:t>inline</x:t></x:is></x:c>"
        "<x:c t=\"str\"><x:v>formel</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c><x:c t=\"s\"><x:v>2</x:v></x:c>"
        "<x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c><x:c><x:v>3</x:v></x:c></x:row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>0.5</v></c><c r=\"B2\" t=\"inlineStr\"><is><r><t>zwei</t></r><r><t> Läufe</t></r></is></c>"
        "<c r=\"C2\" t=\"str\"><f>A1&amp;\"x\"</f><v>ergebnis</v></c><c r=\"D2\" t=\"e\"><v>#DIV/0!</v></c>"
        "<c r=\"E2\" t=\"s\"><v>2</v></c><c r=\"F2\" s=\"2\"><v>7</v></c><c r=\"G2\"><f>F2*2</f></c><c r=\"H2\" s=\"3\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>1.25</v></c><c r=\"B3\" t=\"b\"><v>1</v></c><c r=\"C3\" t=\"d\"><v>2024-03-01T10:00:00</v></c>"
        "<c r=\"D3\"><v>4</v></c><c r=\"G3\"><v>5</v></c><c r=\"H3\" s=\"3\"><v>366</v></c></row>";
    std::string path = write_zip(dir, "openpyxl.xlsx",
                                 package({{"Blatt", sheet_xml(rows)}}, "<workbookPr date1904=\"1\"/>", strings, styles));
    LoadedFile f = ExcelLoader::load_excel(path, T);
    // Serial 1.25 is a day and a quarter after the start of 1904, so 2 January at 06:00; 366 spans
    // the whole leap year and gives 1 January 1905. Row 3 goes from D3 straight to G3, so a given
    // reference decides the column, and the two cells between are missing.
    const Dataset& d = f.data;
    // The heading cells have no references and are placed from left to right. The runs "Te" and
    // "il 2" join into one text without the phonetic "x", the escape _x000D_ becomes a carriage
    // return, and the numbers 1 to 3 turn into names.
    ASSERT_EQ(d.names(), (std::vector<std::string>{"Kopf", "inline", "formel", "Teil 2", "a\rb", "1", "2", "3"}));
    // No kind given: only the cell texts count.
    expect_columns(d, {
        // date1904: serial 0 is 1904-01-01.
        {"Kopf", {}, {"1904-01-01 12:00:00", "1904-01-02 06:00:00"}},
        {"inline", {}, {"zwei Läufe", "True"}},
        {"formel", {}, {"ergebnis", "2024-03-01 10:00:00"}},
        // The error cell is missing; the quoted "d" is no date letter.
        {"Teil 2", {}, {"", "4"}},
        {"a\rb", {}, {"a\rb", ""}},
        {"1", {}, {"7", ""}},
        // A formula without a stored result is missing.
        {"2", {}, {"", "5"}},
        {"3", {}, {"1904-01-02 00:00:00", "1905-01-01 00:00:00"}},
    });
}

TEST(ExcelLoader, MergedAreaKeepsItsValueInTheFirstCell) {
    TempDir dir;
    // B2, A3 and B3 each store a 9 although they lie inside the merged area A2:B3. Only the 1 in
    // A2 counts, so a 9 in the result would mean that covered cells were read.
    const std::string rows =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c><c r=\"B1\" t=\"inlineStr\"><is><t>b</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>9</v></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>9</v></c><c r=\"B3\"><v>9</v></c></row>";
    std::string path = write_zip(dir, "merged.xlsx",
                                 package({{"S", sheet_xml(rows, "<mergeCells count=\"1\"><mergeCell ref=\"A2:B3\"/></mergeCells>")}}));
    LoadedFile f = ExcelLoader::load_excel(path, T);
    // B loses all its values and goes; row 3 is empty then and goes too.
    EXPECT_EQ(f.data.names(), std::vector<std::string>{"a"});
    EXPECT_EQ(cells_of(f.data.column(0), ""), std::vector<std::string>{"1"});
}

TEST(ExcelLoader, RecognisesTheFormatByContent) {
    TempDir dir;
    // The same workbook is written under two names, so a difference in the reported format can
    // come from the name alone.
    auto fill = [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
        worksheet_write_string(ws, 0, 0, "h", nullptr);
        worksheet_write_number(ws, 1, 0, 1, nullptr);
    };
    // The content decides how the workbook is read, the name alone how it is labelled.
    std::string as_xls = write_xlsx(dir, "really.xls", fill);
    std::string as_xlsm = write_xlsx(dir, "Makro.XLSM", fill);
    std::string legacy_as_xlsx = (dir.path() / "legacy.xlsx").string();
    // The macro has to be a string literal set by the build, and the directory has to hold
    // xls/kinds.xls. The copy gives a legacy workbook the name of a newer one.
    std::filesystem::copy_file(std::string(VELTARO_TEST_DATA_DIR) + "/xls/kinds.xls", legacy_as_xlsx);
    EXPECT_EQ(meta_text(ExcelLoader::load_excel(as_xls, T).meta, "format"), "XLS");
    // The extension is matched without regard to case here, and the format is reported in capitals
    // for both spellings.
    EXPECT_EQ(meta_text(ExcelLoader::load_excel(as_xlsm, T).meta, "format"), "XLSM");
    LoadedFile legacy = ExcelLoader::load_excel(legacy_as_xlsx, T);
    EXPECT_EQ(meta_text(legacy.meta, "format"), "XLSX");
    EXPECT_EQ(meta_text(legacy.meta, "sheet_name"), "Messung");

    // A compound file is read as a legacy workbook whatever its name; this one is damaged.
    const std::string compound = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(504, '\0');
    // Excel 4.0 and older wrote their records without a compound file: no reader.
    const std::string biff4 = std::string("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00", 10);
    // The bytes are held by reference, so the strings have to outlive the table; a temporary given
    // here would be gone before the loop reads it.
    struct Case { const char* name; const std::string& bytes; std::string start; };
    const Case cases[] = {
        {"legacy.xls", compound, read_failure_prefix()},
        {"legacy_renamed.xlsx", compound, read_failure_prefix()},
        {"excel4.xls", biff4, T.tr("err_excel_reader_required")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string p = dir.write(c.name, c.bytes);
        // The lambda delays the load until failure_message calls it, which then hands back the
        // text of the failure for comparison.
        std::string message = failure_message([&] { ExcelLoader::load_excel(p, T); });
        // Only the beginning is compared, because the reason behind it varies. The full message is
        // printed when the check fails.
        EXPECT_EQ(message.substr(0, c.start.size()), c.start) << message;
    }
}

TEST(ExcelLoader, BadFilesFailWithAClearMessage) {
    TempDir dir;
    std::string good = write_xlsx(dir, "good.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "S");
        for (int r = 0; r < 200; ++r) worksheet_write_number(ws, lxw_row_t(r), 0, r, nullptr);
    });
    // The bytes of a good workbook are needed for the truncated case: a ZIP archive keeps its
    // directory at the end, so the first half alone has none.
    std::string bytes = veltaro::test::read_file(good);
    // 120 characters end inside the opening worksheet tag, in its second namespace, so the XML
    // breaks off before the first row.
    const std::string cut_sheet = sheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>").substr(0, 120);

    // Entities that expand a thousand million times.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY e0 \"xxxxxxxxxx\">";
    // Each entity names the one before it ten times. With ten characters in e0, e9 would grow to
    // 10^10 characters from a few hundred bytes of XML.
    for (int i = 1; i <= 9; ++i) {
        bomb += "<!ENTITY e" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) bomb += "&e" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    // The entity is used in an inline string, where the reader would have to expand it to get the
    // cell text. Parsing has to end with an error instead.
    bomb += "]>" + sheet_xml("<row><c t=\"inlineStr\"><is><t>&e9;</t></is></c></row>");

    // The start says which kind of failure is expected, the reason what exactly went wrong. An
    // empty reason is found in every message, so such a case checks the start alone.
    struct Case { const char* name; std::string path; std::string start; std::string reason; };
    // A fault inside one sheet makes the loader try the next, so it is reported only at the end,
    // as the lack of a usable table. A fault of the whole file, or a sheet beyond the cell limit,
    // is reported as a read failure instead.
    const std::string no_table = T.tr("err_excel_no_usable_table", {{"error", ""}});
    const Case cases[] = {
        {"plain text", dir.write("notes.xlsx", "a,b\n1,2\n"), read_failure_prefix(), "not a workbook"},
        {"empty file", dir.write("empty.xlsx", ""), read_failure_prefix(), "not a workbook"},
        {"missing file", (dir.path() / "absent.xlsx").string(), read_failure_prefix(), "No such file"},
        {"truncated zip", dir.write("cut.xlsx", bytes.substr(0, bytes.size() / 2)), read_failure_prefix(), ""},
        {"zip without workbook", write_zip(dir, "other.xlsx", {{"readme.txt", "hello"}}), read_failure_prefix(),
         "no workbook part"},
        {"sheet XML cut off", write_zip(dir, "cutsheet.xlsx", package({{"S", cut_sheet}})), no_table, "'S': XML error"},
        {"sheet part missing", write_zip(dir, "nopart.xlsx", package({{"S", ""}})), no_table, "is missing"},
        {"shared string out of range",
         write_zip(dir, "badindex.xlsx", package({{"S", sheet_xml("<row><c t=\"s\"><v>5</v></c></row>")}})), no_table,
         "shared string '5'"},
        {"overlapping merged areas",
         write_zip(dir, "merged.xlsx",
                   package({{"S", sheet_xml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>1</v></c></row>",
                                            "<mergeCells><mergeCell ref=\"A1:A2\"/><mergeCell ref=\"A1:XFD9\"/></mergeCells>")}})),
         no_table, "merged areas overlap"},
        {"entity expansion", write_zip(dir, "bomb.xlsx", package({{"S", bomb}})), no_table, "XML error"},
        {"only empty sheets", write_zip(dir, "blank.xlsx", package({{"A", sheet_xml("")}, {"B", sheet_xml("")}})),
         T.tr("err_excel_no_sheet"), ""},
        {"no sheets at all", write_zip(dir, "nosheets.xlsx", package({})), T.tr("err_excel_no_sheet"), ""},
        // One cell far out would make a used area of 17 billion cells.
        {"cell far out",
         write_zip(dir, "far.xlsx", package({{"S", sheet_xml("<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"
                                                                 "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}})),
         read_failure_prefix(), "exceeds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = failure_message([&] { ExcelLoader::load_excel(c.path, T); });
        EXPECT_EQ(message.substr(0, c.start.size()), c.start) << message;
        // The reason is searched for anywhere in the message, as the name of the sheet or the part
        // may stand before it.
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(ExcelLoader, LaterSheetIsNotReadOnceOneIsUsable) {
    TempDir dir;
    // The damaged second sheet is never opened; a damaged first one is passed over.
    const std::string good = sheet_xml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>h</t></is></c></row>"
                                       "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>");
    // None of the three elements is closed, so reading this sheet ends in an XML error.
    const std::string broken = "<worksheet><sheetData><row>";
    LoadedFile first = ExcelLoader::load_excel(write_zip(dir, "a.xlsx", package({{"Gut", good}, {"Kaputt", broken}})), T);
    EXPECT_EQ(meta_text(first.meta, "sheet_name"), "Gut");
    // The same two sheets in the opposite order give the same table: the failure of the first is
    // dropped as soon as a later one is usable.
    LoadedFile second = ExcelLoader::load_excel(write_zip(dir, "b.xlsx", package({{"Kaputt", broken}, {"Gut", good}})), T);
    EXPECT_EQ(meta_text(second.meta, "sheet_name"), "Gut");
}

TEST(ExcelLoader, LimitsStopHostileParts) {
    TempDir dir;
    // Each entry takes 28 bytes, so 20,000 of them make about 560,000, far above the 64 KB allowed
    // below. Being so repetitive, the part is much smaller inside the archive, so the unpacked
    // size has to be what is limited.
    std::string big_strings = std::string("<sst ") + MAIN_NS + ">";
    for (int i = 0; i < 20000; ++i) big_strings += "<si><t>Wiederholung</t></si>";
    big_strings += "</sst>";
    const std::string sheet = sheet_xml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                                        "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>");
    std::string path = write_zip(dir, "strings.xlsx", package({{"S", sheet}}, "", big_strings));
    EXPECT_EQ(ExcelLoader::load_excel(path, T).data.row_count(), 1u); // fine within the usual limits

    // A table of few strings, so that only the sheet's cells count.
    std::string few_strings = write_zip(dir, "cells.xlsx", package({{"S", sheet}}, "", std::string("<sst ") + MAIN_NS +
                                                                   "><si><t>Wiederholung</t></si></sst>"));

    struct Case { const char* name; const std::string& path; WorkbookLimits limits; std::string reason; };
    // Each of the three sets changes one field and leaves the others at their defaults, so a case
    // can fail only through the limit it is about.
    WorkbookLimits small_parts;
    small_parts.max_streamed_part_bytes = 64 * 1024;
    WorkbookLimits few_cells;
    // The sheet stores three cells, but its used area A1:B2 has 2 x 2 = 4. The load has to fail at
    // a limit of 3, so it is the area that is counted and not the stored cells.
    few_cells.max_sheet_cells = 3;
    // Each text costs the index a slot however short it is: far more texts
    // than a sheet has cells is a hostile table, not a workbook.
    WorkbookLimits fewer_cells_than_strings;
    // The sheet's four cells stay far below 10,000; the 20,000 shared strings do not. The cell
    // limit thus also caps the number of texts.
    fewer_cells_than_strings.max_sheet_cells = 10000;
    const Case cases[] = {
        {"shared strings too large", path, small_parts, "'xl/sharedStrings.xml' is larger than"},
        {"too many cells", few_strings, few_cells, "exceeds 3 cells"},
        {"more shared strings than cells", path, fewer_cells_than_strings, "holds more than 10,000 texts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message = failure_message([&] { ExcelLoader::load_excel(c.path, T, c.limits); });
        // A limit stops the whole load with a read failure; the sheet is not passed over like a
        // damaged one.
        EXPECT_EQ(message.substr(0, read_failure_prefix().size()), read_failure_prefix()) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST(ExcelLoader, ReadsTheChosenSheetByTheRulesOfEverySheet) {
    TempDir dir;
    std::string path = write_four_sheets(dir);
    LoadedFile later = ExcelLoader::load_excel(path, T, {}, sheet_named("Später"));
    EXPECT_EQ(meta_text(later.meta, "sheet_name"), "Später");
    EXPECT_EQ(meta_text(later.meta, "workbook_sheets"), "Leer, Kopf, Daten, Später");
    // The empty row and column go, the texts are normalized.
    EXPECT_EQ(later.data.labels(), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(later.data.column_count(), 2u);
    expect_columns(later.data, {{"y", Kind::Integer, {"7", "9"}}, {"wt", Kind::Float, {"2.62", "2.875"}}});

    const std::string unknown = T.tr("err_excel_unknown_sheet", {{"sheet", "daten"}, {"sheets", "Leer, Kopf, Daten, Später"}});
    EXPECT_NE(unknown.find("Leer, Kopf, Daten, Später"), std::string::npos) << unknown;
    const std::pair<const char*, std::string> failures[] = {
        {"Leer", T.tr("err_excel_no_sheet")},
        {"Kopf", T.tr("err_excel_no_sheet")},
        {"daten", unknown}, // names are exact
    };
    for (const auto& [sheet, message] : failures)
        EXPECT_EQ(failure_message([&] { ExcelLoader::load_excel(path, T, {}, sheet_named(sheet)); }), message) << sheet;
}

TEST(ExcelLoader, AChosenSheetThatCannotBeReadFailsWhereTheOthersWouldBePassedOver) {
    TempDir dir;
    const std::string good = sheet_xml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>h</t></is></c></row>"
                                       "<row r=\"2\"><c r=\"A2\"><v>1</v></c></row>");
    std::string path = write_zip(dir, "a.xlsx", package({{"Kaputt", "<worksheet><sheetData><row>"}, {"Gut", good}}));
    EXPECT_EQ(meta_text(ExcelLoader::load_excel(path, T, {}, sheet_named("Gut")).meta, "sheet_name"), "Gut");
    std::string message = failure_message([&] { ExcelLoader::load_excel(path, T, {}, sheet_named("Kaputt")); });
    const std::string no_table = T.tr("err_excel_no_usable_table", {{"error", "'Kaputt': "}});
    EXPECT_EQ(message.substr(0, no_table.size()), no_table) << message;
}

TEST(ExcelLoader, SheetNamesComeFromTheWorkbookPartAlone) {
    TempDir dir;
    // Damaged shared strings fail a load, but the sheet list never reads them.
    const std::string sheet = sheet_xml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
    std::string path = write_zip(dir, "strings.xlsx", package({{"Eins", sheet}, {"Zwei", sheet}}, "", "<sst><si>"));
    std::string message = failure_message([&] { ExcelLoader::load_excel(path, T); });
    EXPECT_EQ(message.substr(0, read_failure_prefix().size()), read_failure_prefix()) << message;
    EXPECT_EQ(ExcelLoader::sheet_names(path, T), (std::vector<std::string>{"Eins", "Zwei"}));

    const std::string kinds = std::string(VELTARO_TEST_DATA_DIR) + "/xls/kinds.xls";
    EXPECT_EQ(ExcelLoader::sheet_names(kinds, T), (std::vector<std::string>{"Leer", "Messung"}));
    EXPECT_EQ(failure_message([&] { ExcelLoader::load_excel(kinds, T, {}, sheet_named("Leer")); }), T.tr("err_excel_no_sheet"));
    EXPECT_EQ(meta_text(ExcelLoader::load_excel(kinds, T, {}, sheet_named("Messung")).meta, "sheet_name"), "Messung");

    std::string plain = dir.write("notes.xlsx", "a,b\n");
    message = failure_message([&] { ExcelLoader::sheet_names(plain, T); });
    EXPECT_EQ(message.substr(0, read_failure_prefix().size()), read_failure_prefix()) << message;
}
