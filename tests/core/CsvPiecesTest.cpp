// A large CSV file is read in pieces on several threads. Tiny pieces make the
// small files here cross every kind of boundary: inside quoted fields, between
// CR and LF, inside multi-byte characters, before a column's first value. The
// result must be the one a single pass over the whole file gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/data/csv/CsvTableReader.h"
#include "core/data/csv/RecordBoundaries.h"
#include "support/SameDataset.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::expect_same_dataset;
using veltaro::test::TempDir;

namespace {

// One pass: a single thread, the whole file as the head.
const CsvReadOptions ONE_PASS{1, DecodedFileReader::DEFAULT_PIECE_BYTES, std::size_t(1) << 30, std::size_t(1) << 30};

// Splits that put boundaries nearly everywhere: {threads, decode piece, head, piece}.
const CsvReadOptions SPLITS[] = {
    {3, 16, 1, 1}, {2, 17, 7, 13}, {4, 4096, 40, 29}, {8, 31, 1, 7},
};

// The file read in pieces under every split equals the one pass, on both
// typing routes, or fails with the same message.
void expect_split_reads_alike(const std::string& path) {
    for (CsvTyping typing : {CsvTyping::Direct, CsvTyping::TextThenNormalize}) {
        std::string one_failure;
        CsvTable one;
        try {
            one = read_csv_table(path, TextEncoding::Utf8Sig, typing, {}, ONE_PASS);
        } catch (const std::exception& e) {
            one_failure = e.what();
        }
        for (const CsvReadOptions& split : SPLITS) {
            SCOPED_TRACE("threads " + std::to_string(split.threads) + " head " + std::to_string(split.head_bytes) +
                         " piece " + std::to_string(split.piece_bytes));
            try {
                CsvTable pieces = read_csv_table(path, TextEncoding::Utf8Sig, typing, {}, split);
                ASSERT_EQ(one_failure, "");
                EXPECT_EQ(pieces.separator, one.separator);
                expect_same_dataset(pieces.data, one.data);
            } catch (const std::exception& e) {
                ASSERT_EQ(e.what(), one_failure);
            }
        }
    }
}

} // namespace

TEST(CsvPieces, QuotedLineBreaksCrLfAndMultiByteCharactersAcrossBoundaries) {
    TempDir dir;
    std::string quoted = "Name;\"Wert \"\"x\"\"\";Notiz\r\n";
    for (int i = 0; i < 40; ++i) {
        quoted += "\"M\xC3\xA4rz\r\n" + std::to_string(i) + "\";" + std::to_string(i) + ",5;";
        quoted += i % 3 ? "\xE2\x82\xAC \xF0\x9F\x98\x80\r\n" : "\"a;\"\"b\"\"\n\nc\"\r\n";
    }
    // Lone CRs end the lines; blank lines between records.
    std::string lone_cr = "a,b\r1,\"x\ry\"\r\r2,\xC3\xBC\r3,\"\"\"\"\r";
    // Quotes inside unquoted fields are plain characters: the quote count
    // misleads the search for record starts.
    std::string inches = "Rohr,L\xC3\xA4nge\n";
    for (int i = 0; i < 30; ++i) inches += (i % 4 ? "5\" Rohr," : "\"3\"\" Rohr\n2\",") + std::to_string(i) + "\n";
    for (const auto& [name, text] : {std::pair{"quoted.csv", quoted}, {"lone_cr.csv", lone_cr}, {"inches.csv", inches}}) {
        SCOPED_TRACE(name);
        expect_split_reads_alike(dir.write(name, text));
    }
}

// After the head the blocks are read by offset and checked chunk by chunk: a
// byte that does not decode fails at the same position as in one pass, and
// characters that chunks cut in two read whole.
TEST(CsvPieces, UndecodableBytesFailAtTheSameByteWhereverTheChunksEnd) {
    TempDir dir;
    std::string rows = "Ort;Wert\n";
    for (int i = 0; i < 200; ++i) rows += "M\xC3\xBCnchen \xE2\x82\xAC" + std::to_string(i) + ";" + std::to_string(i) + "\n";
    const std::string faults[] = {
        "\xFF;1\n",          // no character starts so
        "\x80;1\n",          // a continuation byte alone
        "\xE2\x82;1\n",      // a character broken off inside the file
        "x;\xE2\x82",         // and one at its very end
    };
    expect_split_reads_alike(dir.write("clean.csv", "\xEF\xBB\xBF" + rows));
    for (std::size_t k = 0; k < std::size(faults); ++k) {
        SCOPED_TRACE(k);
        std::string late = rows + faults[k];
        if (k != 3) late += rows;
        expect_split_reads_alike(dir.write("fault" + std::to_string(k) + ".csv", late));
    }
}

TEST(CsvPieces, LeftOutLinesAndAByteOrderMarkBeforeTheBlocks) {
    TempDir dir;
    std::string csv = "\xEF\xBB\xBFTitel \xC3\xA4\nName;Wert\nEinheit;V\n";
    for (int i = 0; i < 300; ++i) csv += "n" + std::to_string(i) + ";" + std::to_string(i) + ",25\n";
    const std::string path = dir.write("left_out.csv", csv);
    CsvDialect dialect;
    dialect.left_out = {1, 1};
    const CsvTable one = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct, {}, ONE_PASS, dialect);
    ASSERT_EQ(one.data.row_count(), 300u);
    for (const CsvReadOptions& split : SPLITS) {
        SCOPED_TRACE("piece " + std::to_string(split.piece_bytes));
        expect_same_dataset(read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct, {}, split, dialect).data,
                            one.data);
    }
}

TEST(CsvPieces, KindsDecidedLateOrDifferentlyPerPieceJoinAsOnePass) {
    TempDir dir;
    std::string csv = "late;bool_gap;bool_late;words_late;ints_then_floats;comma_late;short\n";
    for (int i = 0; i < 60; ++i) {
        csv += i < 25 ? ";" : std::to_string(i) + ";";               // empty until a later piece
        csv += i == 30 ? ";" : "true;";                               // true/false with one gap: text
        csv += i < 20 ? ";" : (i % 2 ? "TRUE;" : "false;");           // missing before the first word: text
        csv += i == 50 ? "n/a;" : std::to_string(i) + ".5;";          // numbers and one word
        csv += i < 40 ? std::to_string(i) + ";" : std::to_string(i) + ".25;";
        csv += i < 35 ? "x;" : std::to_string(i) + ",5;";             // text, then decimal commas
        csv += i % 7 == 3 ? "1\n" : i % 11 == 5 ? "1;2;3\n" : "\n";    // shorter and longer records
        if (i % 13 == 0) csv += "\n\n";
    }
    expect_split_reads_alike(dir.write("late.csv", csv));
}

TEST(CsvPieces, UnclosedQuoteReportsTheSameLine) {
    TempDir dir;
    std::string csv = "a,b\n";
    for (int i = 0; i < 30; ++i) csv += std::to_string(i) + ",\"x\ny\"\r\n";
    csv += "31,\"offen\n32,3\n33,4\n";
    expect_split_reads_alike(dir.write("open.csv", csv));
}

TEST(CsvPieces, RandomFilesReadAlikeInPieces) {
    TempDir dir;
    const char* const values[] = {"", "1", "-2", "1.5", "2,5", "1.234", "x", "true", "FALSE", "nan", " 7 ",
                                  "1e3", "05.01.2024", "\"q\"\"q\"", "\"a\nb\"", "\"c\r\nd\"", "\xC3\xA4", "5\""};
    std::mt19937 rng(11);
    for (int file = 0; file < 16; ++file) {
        std::string csv = "a,b,c\n";
        const int rows = 1 + int(rng() % 40);
        for (int r = 0; r < rows; ++r) {
            const int fields = 1 + int(rng() % 4);
            for (int c = 0; c < fields; ++c) {
                std::size_t k = rng() % 3 == 0 ? rng() % std::size(values) : (std::size_t(file) + std::size_t(c)) % 7;
                csv += (c ? "," : "") + std::string(values[k]);
            }
            csv += rng() % 5 == 0 ? "\r\n" : "\n";
        }
        SCOPED_TRACE(csv);
        expect_split_reads_alike(dir.write("random" + std::to_string(file) + ".csv", csv));
    }
}

// A read that builds some columns only gives each of them exactly as the read
// of every column does, under every split and on both typing routes: a
// column whose first value misleads, one that is read again as text, one that
// a longer record adds, a name the header repeats.
TEST(CsvPieces, ChosenColumnsReadAsInTheReadOfEveryColumn) {
    TempDir dir;
    std::string csv = "a;b;c;b;d;e\n";
    for (int r = 0; r < 60; ++r) {
        csv += std::to_string(r) + ",5;";                       // a: decimal commas
        csv += r == 0 ? "x;" : std::to_string(r) + ";";       // b: misleads, numbers after all
        csv += r % 2 ? "\"q;\"\"q\"\";" : "2024-01-0" + std::to_string(1 + r % 9) + ";";  // c: quoted texts
        csv += std::to_string(r * 7) + ";";                   // b.1
        csv += r % 3 ? "1e3;" : ";";                          // d: with gaps
        csv += r < 10 ? std::to_string(r) : "w";              // e: numbers first, read again as text
        csv += r == 30 ? ";late\r\n" : "\r\n";                // one record longer than the header
    }
    const std::string path = dir.write("chosen.csv", csv);
    const std::vector<std::vector<std::string>> choices = {{"a"}, {"b", "d", "e"}, {"c", "b.1"}, {}};
    CsvDialect dialect;
    dialect.separator = ';';
    for (CsvTyping typing : {CsvTyping::Direct, CsvTyping::TextThenNormalize}) {
        const CsvTable whole = read_csv_table(path, TextEncoding::Utf8Sig, typing, {}, ONE_PASS, dialect);
        for (const std::vector<std::string>& chosen : choices) {
            std::vector<std::string> offered;
            const ColumnChoice choice = [&](const std::vector<std::string>& names) {
                offered = names;
                std::vector<bool> built;
                for (const std::string& n : names)
                    built.push_back(std::find(chosen.begin(), chosen.end(), n) != chosen.end());
                return built;
            };
            // The chosen ones in file order, and the column the longer record adds.
            std::vector<std::string> expected;
            for (const std::string& n : whole.data.names())
                if (std::find(chosen.begin(), chosen.end(), n) != chosen.end() || n == "Unnamed: 6") expected.push_back(n);
            for (const CsvReadOptions& split : {ONE_PASS, SPLITS[0], SPLITS[1], SPLITS[3]}) {
                SCOPED_TRACE(std::to_string(chosen.size()) + " chosen, piece " + std::to_string(split.piece_bytes));
                const CsvTable read = read_csv_table(path, TextEncoding::Utf8Sig, typing, {}, split, dialect, choice);
                EXPECT_EQ(offered, (std::vector<std::string>{"a", "b", "c", "b.1", "d", "e"}));
                expect_same_dataset(read.data, whole.data.only_columns(expected));
            }
        }
    }
}

// A wrong first cut used to leave the rest of the file to one thread: the head
// ending at a lone CR, or a quote inside an unquoted field of the head that
// turned every later count of quotes odd. The reader now finds its way back to
// a record start within the line and reads the rest in parallel pieces.
TEST(CsvPieces, LoneCrLineEndsAndAStrayQuoteInTheHeadKeepThePiecesParallel) {
    TempDir dir;
    std::string lf = "Zeit;Ort;Wert\n";
    for (int i = 0; i < 1500; ++i) lf += std::to_string(i) + ";Halle " + std::to_string(i % 7) + ";" + std::to_string(i) + ",5\n";
    std::string lone_cr = lf;
    std::replace(lone_cr.begin(), lone_cr.end(), '\n', '\r');
    std::string stray_quote = lf;
    stray_quote.insert(stray_quote.find("Halle 3"), "5\" ");
    for (const auto& [name, text] : {std::pair{"lone_cr.csv", lone_cr}, {"stray_quote.csv", stray_quote}}) {
        SCOPED_TRACE(name);
        const std::string path = dir.write(name, text);
        const CsvTable one = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct, {}, ONE_PASS);
        for (const CsvReadOptions& split : {CsvReadOptions{4, 4096, 512, 1024}, CsvReadOptions{3, 1000, 300, 333}}) {
            const CsvTable pieces = read_csv_table(path, TextEncoding::Utf8Sig, CsvTyping::Direct, {}, split);
            expect_same_dataset(pieces.data, one.data);
            // The head and the rest of the line it ends in; the rest went in pieces.
            EXPECT_LT(pieces.bytes_read_alone, split.head_bytes + 64) << "of " << text.size() << " bytes";
        }
    }
}

TEST(RecordBoundaries, CutsFallAfterLineBreaksOutsideQuotes) {
    const std::string text = "a,\"x\ny\"\r\nb,c\r\n\"\"\"\n\",d\n";
    // The only record starts: after 'a,"x\ny"\r\n' (9) and after 'b,c\r\n' (14).
    for (bool to_last_cut : {false, true}) {
        const std::vector<std::size_t> starts = block_piece_starts(text, 6, to_last_cut);
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts.front(), 0u);
        EXPECT_EQ(starts.back(), to_last_cut ? 14u : text.size());
        for (std::size_t k = 1; k + 1 < starts.size(); ++k) EXPECT_TRUE(starts[k] == 9 || starts[k] == 14) << starts[k];
    }
    // Without any cut the window is one piece.
    EXPECT_EQ(block_piece_starts("no line break", 4, true), (std::vector<std::size_t>{0, 13}));
}
