/*
 * Checks that options chosen for an import decide how the file is read, are recorded in its
 * FileMeta, and are refused where they cannot apply. Choices become ImportSettings, mostly through
 * Choice::settings(), and go with a small temporary file to CSVLoader or DataFileLoader. Results
 * are compared as column kinds, texts and row labels, failures by their message in the language of
 * T. LeftOutLines and separator_from_text() are also tested directly, without a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/CSVLoader.h"
#include "core/data/DataFileLoader.h"
#include "core/data/ExcelLoader.h"
#include "core/data/ImportSettings.h"
#include "core/data/csv/LeftOutLines.h"
#include "core/data/csv/CsvTableReader.h"
#include "support/ColumnTexts.h"
#include "support/Failure.h"
#include "support/TempDir.h"
#include "support/WriteXlsx.h"

using namespace veltaro;
using veltaro::test::expect_columns;
using veltaro::test::ExpectedColumn;
using veltaro::test::failure_message;
using veltaro::test::TempDir;

namespace {

const Translator T("de");

// Lets a test name just the options it sets, in declaration order as designated initializers
// demand. settings() calls choose() for those alone, so an option left out stays unchosen.
struct Choice {
    std::optional<TextEncoding> encoding;
    std::optional<char> separator;
    std::optional<DecimalMark> decimal;
    std::optional<std::uint32_t> header_row;
    std::optional<std::uint32_t> skip_rows;

    ImportSettings settings() const {
        ImportSettings s;
        if (encoding) s.encoding.choose(*encoding);
        if (separator) s.separator.choose(*separator);
        if (decimal) s.decimal.choose(*decimal);
        if (header_row) s.header_row.choose(*header_row);
        if (skip_rows) s.skip_rows.choose(*skip_rows);
        return s;
    }
};

struct CsvCase {
    const char* name;
    std::string bytes;
    Choice choice;
    std::vector<ExpectedColumn> columns;
    std::vector<std::int64_t> labels;
    const char* separator;  // what FileMeta says was used
    std::vector<std::string> recorded;
};

// Every option of a CSV read, each where detection alone reads the file wrong.
TEST(ImportSettings, CsvOptionsReadTheFileAsChosen) {
    const std::vector<CsvCase> cases = {
        {"a title line above the header, and the separator detected below it",
         "Messung vom 1. Mai, Halle 3\nt;v\n0;1,5\n1;2,5\n", {.header_row = 2},
         {{"t", Kind::Integer, {"0", "1"}}, {"v", Kind::Float, {"1.5", "2.5"}}}, {0, 1}, ";", {"header_row=2"}},
        {"a units line after the header keeps the columns numeric",
         "t;v\ns;V\n0;1,5\n1;2,5\n", {.skip_rows = 1},
         {{"t", Kind::Integer, {"0", "1"}}, {"v", Kind::Float, {"1.5", "2.5"}}}, {0, 1}, ";", {"skip_rows=1"}},
        {"both, with CRLF and lone CR line ends",
         "Titel\r\n\r\nt;v\rs;V\r\n0;1\r\n1;2\r\n", {.header_row = 3, .skip_rows = 1},
         {{"t", Kind::Integer, {"0", "1"}}, {"v", Kind::Integer, {"1", "2"}}}, {0, 1}, ";",
         {"header_row=3", "skip_rows=1"}},
        {"a chosen separator that the sniffer would not pick",
         "a,b;c\n1,2;3\n4,5;6,7\n", {.separator = ','},
         {{"a", Kind::Integer, {"1", "4"}}, {"b;c", Kind::Text, {"2;3", "5;6"}}}, {0, 1}, ",", {"separator=,"}},
        {"a decimal point: a stray comma is no decimal, points are no thousands",
         "x;n\n1.5;1\n2.5;2\n3.5;3\n4,5;4\n5.5;5\n", {.decimal = DecimalMark::Point},
         {{"x", Kind::Float, {"1.5", "2.5", "3.5", "", "5.5"}}, {"n", Kind::Integer, {"1", "2", "3", "4", "5"}}},
         {0, 1, 2, 3, 4}, ";", {"decimal=."}},
        {"a decimal comma: points are thousands separators",
         "x;y\n1.500;1,5\n2.250;2\n", {.decimal = DecimalMark::Comma},
         {{"x", Kind::Integer, {"1500", "2250"}}, {"y", Kind::Float, {"1.5", "2"}}}, {0, 1}, ";", {"decimal=,"}},
        {"a chosen encoding reads bytes that are valid UTF-8 as cp1252",
         "\xC3\xA4;b\n1;2\n", {.encoding = TextEncoding::Cp1252},
         {{"\xC3\x83\xC2\xA4", Kind::Integer, {"1"}}}, {0}, ";", {"encoding=cp1252"}},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.write("data.csv", c.bytes);
        LoadedFile f = CSVLoader::load_csv(path, T, {}, c.choice.settings());
        expect_columns(f.data, c.columns);
        EXPECT_EQ(f.data.labels(), c.labels);
        EXPECT_EQ(meta_text(f.meta, "separator"), c.separator);
        EXPECT_EQ(f.meta.at("import_settings"), MetaValue(c.recorded));
        // What the meta records is what the read used, chosen as the user chose it.
        EXPECT_EQ(user_settings_of(f.meta), c.choice.settings());
    }
}

// With no choice the title line itself becomes the header. It has one field where the data has
// two, hence the made-up name "Unnamed: 1" for the second column. Settings with nothing chosen
// must leave no import_settings entry at all, not an empty one.
TEST(ImportSettings, NothingChosenReadsAsBefore) {
    TempDir dir;
    const std::string path = dir.write("data.csv", "Titel\nt;v\n0;1,5\n");
    LoadedFile plain = CSVLoader::load_csv(path, T);
    LoadedFile chosen_nothing = CSVLoader::load_csv(path, T, {}, ImportSettings{});
    EXPECT_EQ(chosen_nothing.meta, plain.meta);
    EXPECT_EQ(plain.meta.count("import_settings"), 0u);
    EXPECT_EQ(chosen_nothing.data.names(), plain.data.names());
    EXPECT_EQ(plain.data.names(), (std::vector<std::string>{"Titel", "Unnamed: 1"}));
    EXPECT_EQ(user_settings_text(plain.meta, T), "");
}

TEST(ImportSettings, ChoicesThatCannotReadTheFileFail) {
    TempDir dir;
    // The literal is split after \xDF because a following e would be read as one more hex digit.
    // The byte comes after the four letters "Stra", so at position 4 counted from 0, and in UTF-8
    // it would need a continuation byte where the e is.
    const std::string latin = dir.write("latin.csv", "Stra\xDF" "e;b\n1;2\n");
    EXPECT_EQ(failure_message([&] { CSVLoader::load_csv(latin, T, {}, Choice{.encoding = TextEncoding::Utf8}.settings()); }),
              "CSV konnte nicht gelesen werden: 'utf-8' codec can't decode byte 0xdf in position 4: invalid "
              "continuation byte");
    const std::string short_file = dir.write("short.csv", "a;b\n1;2\n");
    EXPECT_EQ(failure_message([&] { CSVLoader::load_csv(short_file, T, {}, Choice{.header_row = 3}.settings()); }),
              "CSV konnte nicht gelesen werden: No columns to parse from file");
    // The comma cannot both part the fields and mark the decimals, so the pair is refused although
    // each choice alone is valid.
    EXPECT_EQ(failure_message([&] {
                  CSVLoader::load_csv(short_file, T, {},
                                      Choice{.separator = ',', .decimal = DecimalMark::Comma}.settings());
              }),
              T.tr("err_separator_is_decimal", {{"mark", ","}}));
}

// A file read in pieces of any size leaves out the same lines.
TEST(ImportSettings, LeftOutLinesDoNotDependOnHowTheTextIsCut) {
    // Eight lines that mix CR LF, lone CR and LF. With {2, 2} "title" and "note" go, "head" stays
    // as the header, then "unit" and the blank line go, and the rows keep their own line ends. {9,
    // 0} asks for more lines than there are and leaves nothing.
    const std::string text = "title\r\nnote\rhead\r\nunit\n\nrow1\r\nrow2\rrow3";
    struct Case {
        LinesLeftOut lines;
        std::string kept;
    };
    for (const Case& c : std::vector<Case>{{{2, 2}, "head\r\nrow1\r\nrow2\rrow3"},
                                           {{2, 0}, "head\r\nunit\n\nrow1\r\nrow2\rrow3"},
                                           {{0, 1}, "title\r\nhead\r\nunit\n\nrow1\r\nrow2\rrow3"},
                                           {{0, 0}, text},
                                           {{9, 0}, ""}}) {
        // Every cut from single bytes to the whole text is tried. Some fall between CR and LF, and
        // a pair seen in two pieces must still count as one line end.
        for (std::size_t piece = 1; piece <= text.size(); ++piece) {
            LeftOutLines left_out(c.lines);
            std::string kept;
            for (std::size_t at = 0; at < text.size(); at += piece) {
                std::string_view rest = std::string_view(text).substr(at, piece);
                // A piece can hold kept text on both sides of a left-out line, so take() is called
                // on the same rest until it returns an empty part.
                for (std::string_view part = left_out.take(rest); !part.empty(); part = left_out.take(rest))
                    kept += part;
            }
            EXPECT_EQ(kept, c.kept) << c.lines.before_header << "/" << c.lines.after_header << " in pieces of " << piece;
        }
    }
}

TEST(ImportSettings, WorkbookWithATitleRowReadsWithHeaderRowTwo) {
    TempDir dir;
    // Row and column numbers here count from 0, while header_row counts from 1: header_row 2 is
    // the row written at 1. Row 3 is not written, so Ada at 2 gets label 0 and Bob at 4 gets label
    // 2.
    const std::string book = veltaro::test::write_xlsx(dir, "people.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Leute");
        worksheet_write_string(ws, 0, 0, "Lots of people", nullptr);
        worksheet_write_string(ws, 1, 0, "name", nullptr);
        worksheet_write_string(ws, 1, 1, "age", nullptr);
        worksheet_write_string(ws, 2, 0, "Ada", nullptr);
        worksheet_write_number(ws, 2, 1, 36, nullptr);
        worksheet_write_string(ws, 4, 0, "Bob", nullptr);
        worksheet_write_number(ws, 4, 1, 41, nullptr);
    });
    EXPECT_EQ(ExcelLoader::load_excel(book, T).data.names()[0], "Lots of people");

    ImportSettings second_row;
    second_row.header_row.choose(2);
    LoadedFile f = DataFileLoader::load_file(book, T, {}, second_row);
    expect_columns(f.data, {{"name", Kind::Text, {"Ada", "Bob"}}, {"age", Kind::Integer, {"36", "41"}}});
    // Labels count from the row under the header; the empty row leaves its gap.
    EXPECT_EQ(f.data.labels(), (std::vector<std::int64_t>{0, 2}));
    EXPECT_EQ(meta_text(f.meta, "sheet_name"), "Leute");
    EXPECT_EQ(f.meta.at("import_settings"), MetaValue(std::vector<std::string>{"header_row=2"}));

    ImportSettings past_the_end;
    // The sheet ends with its fifth row, so there is neither a header nor data to find from row 9
    // on.
    past_the_end.header_row.choose(9);
    EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(book, T, {}, past_the_end); }),
              T.tr("err_excel_no_sheet"));
}

// A setting the file's reader would not use is refused, never ignored.
TEST(ImportSettings, SettingsAFileCannotUseAreRefused) {
    TempDir dir;
    const std::string book = veltaro::test::write_xlsx(dir, "b.xlsx", [](lxw_workbook* wb) {
        worksheet_write_string(workbook_add_worksheet(wb, "s"), 0, 0, "a", nullptr);
    });
    const std::string log = dir.write("flight.log", "# title\n");
    struct Refusal {
        std::string path;
        Choice choice;
        const char* setting_key;
    };
    // A workbook refuses the options for text files but takes header_row, as the test above shows;
    // a log refuses header_row as well. The message must name the setting that was refused.
    const std::vector<Refusal> refusals = {
        {book, {.separator = ';'}, "setting_separator"},
        {book, {.encoding = TextEncoding::Latin1}, "setting_encoding"},
        {book, {.decimal = DecimalMark::Comma}, "setting_decimal"},
        {book, {.skip_rows = 1}, "setting_skip_rows"},
        {log, {.header_row = 2}, "setting_header_row"},
        {log, {.separator = ';'}, "setting_separator"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.setting_key);
        EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(r.path, T, {}, r.choice.settings()); }),
                  T.tr("err_setting_not_for_file", {{"setting", T.tr(r.setting_key)}}));
    }
}

TEST(ImportSettings, UserTextsAndValues) {
    FileMeta meta;
    record_user_settings(meta, Choice{.separator = '\t', .decimal = DecimalMark::Comma, .header_row = 2}.settings());
    EXPECT_EQ(user_settings_text(meta, T), "Trennzeichen: Tab, Dezimalzeichen: \",\", Kopfzeile: 2");
    EXPECT_EQ(user_settings_text(meta, Translator("en")), "Separator: Tab, Decimal mark: \",\", Header row: 2");

    struct Separator {
        const char* text;
        std::optional<char> value;
    };
    // The word "tab" and the tab character both give a tab. A letter, a digit, the point, the
    // quote, two characters and an empty text give no value.
    for (const Separator& s : std::vector<Separator>{{";", ';'}, {"tab", '\t'}, {"\t", '\t'}, {"|", '|'}, {" ", ' '},
                                                     {"a", {}}, {"7", {}}, {".", {}}, {"\"", {}}, {";;", {}}, {"", {}}})
        EXPECT_EQ(separator_from_text(s.text), s.value) << "'" << s.text << "'";
}

} // namespace
