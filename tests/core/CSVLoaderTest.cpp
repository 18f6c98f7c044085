#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/Error.h"
#include "core/data/CSVLoader.h"
#include "core/data/TableLimits.h"
#include "core/data/TypeNormalization.h"
#include "core/data/csv/CsvTableReader.h"
#include "core/data/csv/CsvTableSink.h"
#include "core/data/csv/FieldNumbers.h"
#include "core/data/csv/SeparatorSniffer.h"
#include "support/ColumnTexts.h"
#include "support/Failure.h"
#include "support/SameDataset.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::cells_of;
using veltaro::test::expect_same_dataset;
using veltaro::test::failure_message;
using veltaro::test::NO_FAILURE;
using veltaro::test::TempDir;

namespace {

// The bytes are written as given, so a test can hold any encoding or line ending. Calls that leave
// out the name use the same file name, and each loads its content right after writing it.
LoadedFile load(const TempDir& dir, const std::string& bytes, const std::string& name = "data.csv") {
    return CSVLoader::load_csv(dir.write(name, bytes), Translator("de"));
}

// Gives the message of the failure, or NO_FAILURE when the file loads. Tests of bad input can thus
// compare one string.
std::string load_failure(const std::string& path) {
    return failure_message([&] { CSVLoader::load_csv(path, Translator("de")); });
}

} // namespace

TEST(CSVLoader, GermanSpreadsheetExportReadsWithSemicolonAndDecimalCommas) {
    TempDir dir;
    // The comma occurs once in each record but not in the header, while the semicolon occurs once
    // on every line. The commas are then free to be read as decimal commas: 2,25 gives 2.25.
    LoadedFile f = load(dir, "Zeit;Wert\n12:00;1,5\n12:01;2,25\n");
    EXPECT_EQ(meta_text(f.meta, "format"), "CSV");
    EXPECT_EQ(meta_text(f.meta, "encoding"), "utf-8-sig");
    EXPECT_EQ(meta_text(f.meta, "separator"), ";");
    EXPECT_EQ(meta_text(f.meta, "sheet_name"), "-");
    ASSERT_EQ(f.data.names(), (std::vector<std::string>{"Zeit", "Wert"}));
    EXPECT_TRUE(f.data.column(0).is_text());
    ASSERT_EQ(f.data.column(1).kind(), Kind::Float);
    EXPECT_EQ(f.data.column(1).float_values(), (std::vector<double>{1.5, 2.25}));
    EXPECT_EQ(f.data.labels(), (std::vector<std::int64_t>{0, 1}));
}

// UTF-8 comes first, with or without a byte order mark and reported as utf-8-sig both times, then
// cp1252, then latin1. The order matters because latin1 accepts any byte and would hide the other
// two.
TEST(CSVLoader, EncodingsAreTriedInOrder) {
    TempDir dir;
    LoadedFile bom = load(dir, "\xEF\xBB\xBFName;Wert\nA;1\n");
    EXPECT_EQ(meta_text(bom.meta, "encoding"), "utf-8-sig");
    // The mark must not become part of the first column's name, or looking up "Name" would fail.
    EXPECT_EQ(bom.data.column(0).name(), "Name");

    LoadedFile plain = load(dir, "Name;Wert\n\xC3\xA4;1\n");
    EXPECT_EQ(meta_text(plain.meta, "encoding"), "utf-8-sig");
    EXPECT_EQ(plain.data.column(0).text_at(0), "\xC3\xA4");

    // E4 followed by "r" is not valid UTF-8, which rules out the first encoding. Byte 80 is the
    // euro sign in cp1252 but a control character in latin1, so the text shows which of them was
    // used.
    LoadedFile cp1252 = load(dir, "Name;Wert\nM\xE4rz;1\n\x80;2\n");
    EXPECT_EQ(meta_text(cp1252.meta, "encoding"), "cp1252");
    EXPECT_EQ(cp1252.data.column(0).text_at(0), "M\xC3\xA4rz");
    EXPECT_EQ(cp1252.data.column(0).text_at(1), "\xE2\x82\xAC");  // the euro sign

    // Byte 81 has no character in cp1252, so this one byte moves the whole file on to latin1,
    // where it becomes U+0081.
    LoadedFile latin1 = load(dir, "Name;Wert\nM\xE4rz;1\n\x81;2\n");
    EXPECT_EQ(meta_text(latin1.meta, "encoding"), "latin1");
    EXPECT_EQ(latin1.data.column(0).text_at(1), "\xC2\x81");
}

TEST(CSVLoader, EmptyFileFailsWithTheParserText) {
    TempDir dir;
    EXPECT_EQ(load_failure(dir.write("empty.csv", "")), "CSV konnte nicht gelesen werden: No columns to parse from file");
    // Blank lines hold no header, so a file of nothing but line breaks fails just like one of zero
    // bytes.
    EXPECT_EQ(load_failure(dir.write("blank.csv", "\n\r\n\n")),
              "CSV konnte nicht gelesen werden: No columns to parse from file");
}

TEST(CSVLoader, MissingPathEndsWithTheSystemError) {
    TempDir dir;
    std::string path = (dir.path() / "absent.csv").string();
    std::string message = load_failure(path);
    // rfind with start 0 can match at the beginning only, which makes this a test for the prefix.
    EXPECT_EQ(message.rfind("CSV konnte nicht gelesen werden: ", 0), 0u);
    EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    EXPECT_NE(message.find(path), std::string::npos) << message;
}

TEST(CSVLoader, OneColumnWithoutCandidatesFallsBackToComma) {
    TempDir dir;
    std::string path = dir.write("one.csv", "Wert\n1\n2\n3\n");
    // The sniffer itself reports that it found nothing; the comma comes from detect_separator. A
    // caller of the sniffer has to handle the empty result.
    EXPECT_FALSE(sniff_separator("Wert\n1\n2\n3\n", SEPARATOR_CANDIDATES, false));
    EXPECT_EQ(CSVLoader::detect_separator(path, "utf-8-sig"), ',');
    LoadedFile f = CSVLoader::load_csv(path, Translator());
    EXPECT_EQ(meta_text(f.meta, "separator"), ",");
    ASSERT_EQ(f.data.column_count(), 1u);
    EXPECT_EQ(f.data.column(0).int_values(), (std::vector<std::int64_t>{1, 2, 3}));
}

// In the first sample the semicolon count is 2 on each line, while the comma counts are 0, 1 and
// 3. The rule allows for an odd line: in the long sample 10 of the 11 lines agree and that is
// enough.
TEST(SeparatorSniffer, PicksTheCandidateWithTheSameCountOnEveryLine) {
    struct Case { std::string sample; bool cut; std::optional<char> expected; };
    const Case cases[] = {
        {"a;b;c\n1,5;2;3\n1,25;2,5,1;3\n", false, ';'},          // "," varies, ";" does not
        {"a,b\n1,2\n3,4\n", false, ','},
        {"a\tb\n1\t2\n", false, '\t'},
        {"a|b|c\n1|2|3\n", false, '|'},
        {"a;\"x;y\";c\n1;\"2;\n3\";4\n", false, ';'},            // quoted separators and breaks
        {"a;b\n1;2\n3;4\n5;6\n7;8\n9;10\n11;12\n13;14\n15;16\n17;18\nsumme\n", false, ';'},  // one odd line in 11
        {"a;b\n1;2\n3;4\n5;6,7,8,9", true, ';'},                 // the cut last line is ignored
        {"nothing here\nat all\n", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(sniff_separator(c.sample, SEPARATOR_CANDIDATES, c.cut), c.expected) << c.sample;
}

TEST(SeparatorSniffer, SampleIsTheFirst4096Characters) {
    std::string text(5000, 'a');
    EXPECT_EQ(first_characters(text, 4096).size(), 4096u);
    std::string umlauts;
    for (int i = 0; i < 5000; ++i) umlauts += "\xC3\xA4";
    // The limit counts characters, not bytes: 4096 two-byte umlauts take 8192 bytes. Cutting by
    // bytes could end the sample inside a character.
    EXPECT_EQ(first_characters(umlauts, 4096).size(), 8192u);
    EXPECT_EQ(first_characters("abc", 4096), "abc");
}

TEST(CSVLoader, ParsingContract) {
    TempDir dir;
    LoadedFile f = load(dir,
                        "Name,Note,Name,,Zahl\r\n"
                        "\"Meier, Anna\",\"sagt \"\"hallo\"\"\",x,1,10\r\n"
                        "\r\n"
                        "\"zwei\nZeilen\",,y,2\n"
                        "\n"
                        "kurz\n");
    // A repeated name gets a number and an empty one is named by its position counted from 0, so
    // the fourth column is "Unnamed: 3". Names stay distinct and can be used for lookup.
    ASSERT_EQ(f.data.names(), (std::vector<std::string>{"Name", "Note", "Name.1", "Unnamed: 3", "Zahl"}));
    // The file has more lines than records: the two empty lines are skipped, and the break inside
    // the quotes belongs to its field. The labels below run on without a gap for the same reason.
    EXPECT_EQ(f.data.row_count(), 3u);
    EXPECT_EQ(cells_of(f.data.column(0)), (std::vector<std::string>{"Meier, Anna", "zwei\nZeilen", "kurz"}));
    // An empty field and a field the record is too short to have both read as missing. A doubled
    // quote inside quotes stands for one quote.
    EXPECT_EQ(cells_of(f.data.column(1)), (std::vector<std::string>{"sagt \"hallo\"", "<NA>", "<NA>"}));
    EXPECT_EQ(f.data.column(3).kind(), Kind::Float);  // a number column with missing values
    EXPECT_EQ(cells_of(f.data.column(3)), (std::vector<std::string>{"1", "2", "<NA>"}));
    EXPECT_EQ(f.data.labels(), (std::vector<std::int64_t>{0, 1, 2}));
}

// The third field of one record widens the whole table. Rows before and after it get a missing
// value there, so the columns keep equal lengths.
TEST(CSVLoader, LongerRecordsAddUnnamedColumns) {
    TempDir dir;
    LoadedFile f = load(dir, "a,b\n1,2\n3,4,5\n6,7\n");
    ASSERT_EQ(f.data.names(), (std::vector<std::string>{"a", "b", "Unnamed: 2"}));
    EXPECT_EQ(cells_of(f.data.column(2)), (std::vector<std::string>{"<NA>", "5", "<NA>"}));
}

TEST(CSVLoader, ColumnKindsComeFromTheValues) {
    TempDir dir;
    LoadedFile f = load(dir,
                        "i,f,b,bm,t,e,big\n"
                        "1,1.5,true,TRUE,x,,99999999999999999999\n"
                        "-2,2,False,,y,,1\n");
    EXPECT_EQ(f.data.column(0).kind(), Kind::Integer);
    EXPECT_EQ(f.data.column(1).kind(), Kind::Float);
    ASSERT_EQ(f.data.column(2).kind(), Kind::Bool);
    // Upper and lower case do not matter for truth values: "true" and "False" become 1 and 0.
    EXPECT_EQ(f.data.column(2).bool_values(), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(f.data.column(3).kind(), Kind::Text);   // true/false with a missing value
    EXPECT_EQ(f.data.column(4).kind(), Kind::Text);
    EXPECT_EQ(f.data.column(5).kind(), Kind::Float);  // only missing values
    EXPECT_EQ(f.data.column(6).kind(), Kind::Float);  // too large for 64 bits
}

// A header alone is a valid table, unlike the empty file, which is refused for having no columns.
TEST(CSVLoader, HeaderOnlyGivesColumnsWithoutRows) {
    TempDir dir;
    LoadedFile f = load(dir, "a;b\n");
    EXPECT_EQ(f.data.names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f.data.row_count(), 0u);
}

// 05.01.2024 has dots and digits but must not be taken for a number with thousands dots. The
// loader leaves dates and times as text.
TEST(CSVLoader, GermanDatesStayText) {
    TempDir dir;
    LoadedFile f = load(dir, "Datum;Uhrzeit;Wert\n05.01.2024;12:30:00;1,5\n06.01.2024;12:31:00;2,5\n");
    EXPECT_TRUE(f.data.column(0).is_text());
    EXPECT_TRUE(f.data.column(1).is_text());
    EXPECT_EQ(f.data.column(2).kind(), Kind::Float);
}

TEST(CSVLoader, BadInputGivesAMessageOrACleanParse) {
    TempDir dir;
    std::string binary;
    // A fixed seed makes the bytes the same on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) binary += char(rng() & 0xFF);
    std::string message = load_failure(dir.write("binary.csv", binary));
    // Either outcome is accepted for random bytes. If the load fails, the message must still carry
    // the loader's own prefix.
    if (message != NO_FAILURE) EXPECT_EQ(message.rfind("CSV konnte nicht gelesen werden: ", 0), 0u);

    EXPECT_EQ(load_failure(dir.write("quote.csv", "a,b\n1,\"offen\n2,3\n")),
              "CSV konnte nicht gelesen werden: EOF inside string starting at line 2");

    // A field or name up to the limit is read; one byte more refuses the file,
    // wherever the field stands and however it is quoted.
    std::string long_line(veltaro::MAX_FIELD_BYTES, 'x');
    // The name is exactly MAX_FIELD_BYTES long and no line break follows it. It must come through
    // whole as the single column of a table without rows.
    LoadedFile one = load(dir, long_line, "long.csv");
    ASSERT_EQ(one.data.column_count(), 1u);
    EXPECT_EQ(one.data.column(0).name().size(), long_line.size());
    EXPECT_EQ(one.data.row_count(), 0u);
    const std::string too_long = "CSV konnte nicht gelesen werden: A field is longer than 1048576 bytes (line ";
    EXPECT_EQ(load_failure(dir.write("longer.csv", long_line + "x")), too_long + "1)");
    // Inside the quotes the field ends in a doubled quote, which counts as one byte, and the third
    // quote closes it. That makes the limit plus one, so the length is measured on the unquoted
    // content.
    EXPECT_EQ(load_failure(dir.write("quoted.csv", "a\n\"" + long_line + "\"\"\"\n")), too_long + "2)");

    std::string wide_line = "h";
    // 20000 more names after the first make 20001 columns, and the one record fills just the first
    // of them, up to the byte limit. A wide table and a long field must still load together.
    for (int i = 0; i < 20000; ++i) wide_line += ",h";
    wide_line += "\n" + std::string(veltaro::MAX_FIELD_BYTES, '7') + "\n";
    LoadedFile wide = load(dir, wide_line, "wide.csv");
    EXPECT_EQ(wide.data.column_count(), 20001u);
    EXPECT_EQ(wide.data.row_count(), 1u);

    // A 10 MB line of separators, in the header or in a record, is refused, not turned into millions of columns.
    std::string commas(10 << 20, ',');
    const std::string refused = "CSV konnte nicht gelesen werden: Too many columns: a record holds more than 100000 fields";
    EXPECT_EQ(load_failure(dir.write("commas.csv", commas)), refused);
    // The same limit has to hold for records, because a record longer than the header adds
    // columns, as the shorter test above shows.
    EXPECT_EQ(load_failure(dir.write("commas_row.csv", "a,b\n" + commas + "\n")), refused);
}

// The typed route must give exactly what the simple route gives: every field as
// text, then the CSV kind rule and the type normalization.
TEST(CSVLoader, TypedRouteEqualsTextThenNormalize) {
    // The thirteen columns each hold one difficulty of the typing rules, spread over ten rows.
    // Semicolons separate the fields, so commas inside them need no quotes.
    TempDir dir;
    std::string csv = "mixed;thousands;gaps;seven;lead;late;words;bools;nan;plus;blank;ints;dates\n";
    for (int i = 0; i < 10; ++i) {
        csv += i % 2 ? "2,5;" : "1.5;";                       // '1.5' '2,5': the comma reading wins
        csv += i == 0 ? "1.234;" : std::to_string(i) + ",5;";  // '1.234' then decimal commas
        csv += i < 2 ? ";" : std::to_string(i) + ",25;";       // 8 of 10
        csv += i < 3 ? ";" : std::to_string(i) + ",25;";       // 7 of 10: stays text
        csv += i == 0 ? "1;" : std::to_string(i) + ",5;";      // a number as written first
        csv += i == 9 ? "x;" : std::to_string(i) + ";";        // integers, then one word
        csv += i < 9 ? "w;" : "1;";
        csv += i == 5 ? "maybe;" : "true;";
        csv += i == 4 ? "nan;" : "1.5;";
        csv += "+" + std::to_string(i) + ".5e1;";
        csv += " " + std::to_string(i) + " ;";
        csv += std::to_string(i * 1000000000000LL) + ";";
        csv += "0" + std::to_string(i + 1) + ".01.2024\n";
    }
    std::string path = dir.write("tricky.csv", csv);
    // Both routes read the same file, so a difference can come from the typing alone. The checks
    // after the comparison pin down values, since two routes could also agree on a wrong result.
    CsvTable typed = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct);
    CsvTable simple = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::TextThenNormalize);
    expect_same_dataset(typed.data, simple.data);
    // Row 0 holds "1.5". Because the column is read with decimal commas, the dot counts as a
    // thousands separator and the value is 15, not 1.5.
    EXPECT_EQ(cells_of(*typed.data.find("mixed"))[0], "15");
    EXPECT_EQ(cells_of(*typed.data.find("thousands"))[0], "1234");
    EXPECT_EQ(typed.data.find("gaps")->kind(), Kind::Float);
    EXPECT_EQ(typed.data.find("seven")->kind(), Kind::Text);
    EXPECT_EQ(typed.data.find("blank")->kind(), Kind::Integer);
    EXPECT_EQ(typed.data.find("dates")->kind(), Kind::Text);
}

TEST(CSVLoader, TypedRouteEqualsTextThenNormalizeOnRandomColumns) {
    TempDir dir;
    // The two % 20 below rely on there being twenty pieces here. Adding one means changing both,
    // or it is never drawn.
    const char* const pieces[] = {"", "1", "-2", "1.5", "2,5", "1.234", "1.234,5", "x", "true", "FALSE", "nan",
                                  "inf", " 7 ", ".5", "5.", "1e3", "1,2,3", "05.01.2024", "12:00", "+3"};
    std::mt19937 rng(42);
    // Column c of a file has the base piece (file * 3 + c) % 20, so file 0 starts from pieces 0, 1
    // and 2. Over 40 files, 120 columns, each piece is the base six times.
    for (int file = 0; file < 40; ++file) {
        std::string csv = "a,b,c\n";
        int rows = 1 + int(rng() % 12);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Mostly one shape per column, with stray others.
                std::size_t k = rng() % 4 == 0 ? rng() % 20 : (std::size_t(file) * 3 + std::size_t(c)) % 20;
                std::string v = pieces[k];
                // The comma is the separator in these files, so "2,5" needs quotes to stay one
                // field.
                if (v.find(',') != std::string::npos) v = "\"" + v + "\"";
                csv += (c ? "," : "") + v;
            }
            csv += "\n";
        }
        std::string path = dir.write("random" + std::to_string(file) + ".csv", csv);
        // Puts the whole generated file into a failure message, so the failing input can be read
        // without running the generator again.
        SCOPED_TRACE(csv);
        expect_same_dataset(read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct).data,
                    read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::TextThenNormalize).data);
    }
}

// Plain numbers are read inline while a column is built; every column kind
// its first value chooses gives what the simple route gives, for shapes near
// the limits of that reading: signs, zero, digits past what a double holds
// exactly, too many digits, exponents and other shapes the general parsers take.
TEST(CSVLoader, PlainNumbersReadInlineEqualTheSimpleRoute) {
    TempDir dir;
    const char* const values[] = {"0", "-0", "+7", "-0,0", "-0.0", "+1,5", "+1.5", "12,438", "-1,47", "163.2",
                                  "123456789012345678", "1234567890123456789", "900719925474099,25",
                                  "9007199254740993,5", "9007199254740993.5", "0,000000000000000001",
                                  "12345678901234567,8", "1,5e3", "1.5E-3", "5,", ",5", "5.", ".5", "1.234,5",
                                  "1,2,3", " 3,5", "--1", "x", ""};
    // Columns whose first value decides numbers as written (whole or not) or the comma reading.
    const char* const firsts[] = {"1.5", "7", "2,5"};
    std::string csv = "a;b;c\n";
    for (std::size_t r = 0; r < 3 * std::size(values); ++r) {
        for (std::size_t c = 0; c < std::size(firsts); ++c) {
            // Mostly the column's own shape, so that it stays numbers, with each value in turn.
            const std::string v = r == 0 ? firsts[c] : r % 3 ? firsts[c] : values[(r / 3 + c) % std::size(values)];
            csv += (c ? ";" : "") + v;
        }
        csv += "\n";
    }
    const std::string path = dir.write("plain.csv", csv);
    SCOPED_TRACE(csv);
    CsvTable typed = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct);
    expect_same_dataset(typed.data, read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::TextThenNormalize).data);
    EXPECT_EQ(typed.data.find("a")->kind(), Kind::Float);
    EXPECT_EQ(typed.data.find("c")->kind(), Kind::Float);
}

// A text column long enough to be checked on several threads becomes numbers
// at a share of exactly 0.8 and stays text just below it, wherever its words
// lie: at its end, where a check of its rows in order meets them last.
TEST(CSVLoader, ALongTextColumnBecomesNumbersAtTheShareWhereverItsWordsLie) {
    TempDir dir;
    constexpr int ROWS = 200'000;
    for (int words : {ROWS / 5, ROWS / 5 + 1}) {
        for (bool at_end : {true, false}) {
            SCOPED_TRACE(std::to_string(words) + (at_end ? " words at the end" : " words spread"));
            std::string csv = "v;n\n";
            for (int i = 0; i < ROWS; ++i) {
                const bool word = at_end ? i == 0 || i > ROWS - words : i % 5 == 0 || (i == 1 && words > ROWS / 5);
                csv += (word ? "Wort" : std::to_string(i) + ",5") + ";" + std::to_string(i) + "\n";
            }
            const std::string path = dir.write("long.csv", csv);
            const CsvTable direct = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct);
            expect_same_dataset(direct.data, read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::TextThenNormalize).data);
            EXPECT_EQ(direct.data.column(0).kind(), words == ROWS / 5 ? Kind::Float : Kind::Text);
        }
    }
}

// field_numbers gives both readings of a field in one call, as written and with a decimal comma.
// They must match what parse_number and comma_reading give separately, down to the last bit of the
// value.
TEST(FieldNumbers, AgreeWithTheGeneralParsers) {
    const char* const texts[] = {"0", "-0", "+7", "12", "-12", "123456789012345678", "1234567890123456789",
                                 "12.206", "-12.206", "+1.5", "0,031", "-3,50", "1.234,5", "1,2,3", ".5", "5.",
                                 "5,", ",5", "1e5", "1,5e3", " 12 ", "nan", "inf", "x", "05.01.2024", "-", "+",
                                 "9999999999999999999.5", "0.000000000000000001", "0.1", "0,3", "2.675",
                                 "-0,0", "900719925474099.2", "9007199254740.993", "9007199254740993.5",
                                 "1.0000000000000002", "0,00000000000000001", "4503599627370496.5"};
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    // Digits of every length around where a double stops holding them exactly.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 4000; ++i) {
        // The upper bound runs from 2^10 to 2^59 as i changes. It passes 2^53, beyond which a
        // double no longer holds every whole number.
        std::string digits = std::to_string(rng() % (std::uint64_t(1) << (10 + i % 50)));
        const std::size_t point = rng() % digits.size();
        // A point in front of all digits is left out here; the list above has ".5" and ",5" for
        // that. Single digits always land here, so fewer than 4000 texts are added.
        if (point == 0) continue;
        all.push_back((i % 3 ? "" : "-") + digits.substr(0, point) + (i % 2 ? "." : ",") + digits.substr(point));
    }
    std::string a, b;
    for (std::string_view t : all) {
        SCOPED_TRACE(std::string(t));
        FieldNumbers fast = field_numbers(t, a);
        auto direct = parse_number(t);
        auto comma = comma_reading(trim(t), b);
        // Stops the test on a mismatch, because the loop below checks just the first of each pair
        // before it reads through both.
        ASSERT_EQ(fast.direct.has_value(), direct.has_value());
        ASSERT_EQ(fast.comma.has_value(), comma.has_value());
        for (auto [x, y] : {std::pair{fast.direct, direct}, std::pair{fast.comma, comma}}) {
            if (!x) continue;
            EXPECT_EQ(x->whole, y->whole);
            EXPECT_EQ(x->integer, y->integer);
            // NaN is unequal even to itself, so comparing values makes sense for other results
            // only.
            if (!std::isnan(y->value)) {
                EXPECT_EQ(x->value, y->value);
                // -0.0 and 0.0 compare equal, so the sign of texts such as "-0" and "-0,0" needs
                // its own check.
                EXPECT_EQ(std::signbit(x->value), std::signbit(y->value));
            }
        }
    }
}

TEST(CSVLoader, PiecesSplitInsideFieldsAndCharacters) {
    // A small piece size puts piece ends inside quoted fields, multi-byte
    // characters and CRLF pairs; the result must not depend on where they fall.
    TempDir dir;
    std::string csv = "Name;\"Wert \"\"x\"\"\"\r\n";
    // Each record has a two-byte character, a line break inside quotes and a CRLF at its end. The
    // growing number changes the record length, which moves the piece ends to other places.
    for (int i = 0; i < 300; ++i) csv += "\"M\xC3\xA4rz\n" + std::to_string(i) + "\";" + std::to_string(i) + ",5\r\n";
    std::string path = dir.write("pieces.csv", csv);
    for (std::size_t piece : {16u, 17u, 31u, 4096u}) {
        DecodedFileReader reader(path, TextEncoding::Utf8Sig, piece);
        std::string all;
        // An empty piece marks the end of the file. Each piece is appended to `all` before the
        // next is asked for, so nothing here relies on an earlier piece staying valid.
        for (auto p = reader.next(); !p.empty(); p = reader.next()) all += p;
        EXPECT_EQ(all, csv) << piece;
    }
    LoadedFile f = CSVLoader::load_csv(path, Translator());
    EXPECT_EQ(f.data.row_count(), 300u);
    EXPECT_EQ(f.data.column(1).name(), "Wert \"x\"");
    // The last record is checked because a slip at any piece end before it would have shifted or
    // broken it.
    EXPECT_EQ(f.data.column(0).text_at(299), "M\xC3\xA4rz\n299");
    EXPECT_EQ(f.data.column(1).float_values()[299], 299.5);
}

// With the encoding given by name there is no moving on to the next one: E4 before a semicolon
// breaks UTF-8, and 81 has no character in cp1252. Trying the encodings in turn is left to
// load_csv.
TEST(CSVLoader, DetectSeparatorFailsOnUndecodableSample) {
    TempDir dir;
    std::string path = dir.write("bytes.csv", "a;b\n\xE4;\x81\n");
    EXPECT_THROW(CSVLoader::detect_separator(path, "utf-8"), std::exception);
    EXPECT_THROW(CSVLoader::detect_separator(path, "cp1252"), std::exception);
    EXPECT_EQ(CSVLoader::detect_separator(path, "latin1"), ';');
}

// A table of more than MAX_TABLE_CELLS cells is refused with its rows and
// columns, before its columns are built, however the file is split for
// reading. (The file of 100,000 empty names and 20,000 lines "1" that once ran
// to gigabytes is read by the command-line and window tests: before it is
// refused, it fills 50,000,000 missing cells, slow under the sanitizers.)
TEST(CSVLoader, MoreCellsThanATableHoldsAreRefusedWithRowsAndColumns) {
    TempDir dir;
    // Columns that only a later record brings: 2,000 rows of one value, then
    // one record of 30,000 fields, then more short rows.
    std::string csv = "a\n";
    for (int i = 0; i < 2'000; ++i) csv += "1\n";
    csv += std::string(29'999, ',') + "\n";
    for (int i = 0; i < 2'000; ++i) csv += "2\n";
    const std::string path = dir.write("late_columns.csv", csv);
    EXPECT_EQ(load_failure(path),
              "Die CSV-Datei hat 4001 Zeilen x 30000 Spalten (120030000 Zellen); aus einer Datei dieser Größe werden höchstens 50000000 Zellen gelesen.");
    EXPECT_EQ(failure_message([&] { CSVLoader::load_csv(path, Translator("en")); }),
              "The CSV file has 4001 rows x 30000 columns (120030000 cells); at most 50000000 cells are read from a file of this size.");
    for (const CsvReadOptions& split : {CsvReadOptions{4, 4096, 1024, 2048}, CsvReadOptions{3, 512, 64, 300}}) {
        try {
            read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct, {}, split);
            ADD_FAILURE() << "read in pieces";
        } catch (const CsvCellLimitError& e) {
            EXPECT_EQ(e.rows, 4001u);
            EXPECT_EQ(e.columns, 30000u);
        }
    }
}

// The limit grows with the file: one cell per byte beyond 50,000,000, so that a
// file of 10 million rows of 11 measurements (780 MB, 110 million cells) reads.
// At the limit a table is built; one cell more and only the counting goes on.
TEST(CSVLoader, TheCellLimitGrowsWithTheFileAndHoldsExactly) {
    EXPECT_EQ(max_text_table_cells(0), MAX_TABLE_CELLS);
    EXPECT_EQ(max_text_table_cells(140'000), MAX_TABLE_CELLS);
    EXPECT_EQ(max_text_table_cells(780'850'993), 780'850'993u);
    for (const auto& [text, over] : {std::pair<std::string, bool>{"a,b\n1,2\n3,4\n5,6\n", false},  // 3 x 2 = 6
                                     {"a,b\n1,2\n3,4\n5,6\n7\n", true},                         // 4 rows
                                     {"a,b\n1,2\n3,4\n5,6,7\n", true}}) {                       // 3 columns
        SCOPED_TRACE(text);
        CsvTableSink sink({}, CsvColumnBuilder::Role::Typed, 4, 6);
        CsvTokenizer<CsvTableSink> tokenizer(',', sink);
        tokenizer.feed(text);
        tokenizer.finish();
        EXPECT_EQ(sink.over_cell_limit(), over);
    }
}
