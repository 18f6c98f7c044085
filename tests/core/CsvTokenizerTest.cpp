// The tokenizer looks at several bytes at a time where a piece has them and
// byte by byte near its end. Wherever the text is cut into pieces, and so
// whichever way a field is scanned, the records and fields are the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/csv/CsvTokenizer.h"

using namespace veltaro;

namespace {

using Records = std::vector<std::vector<std::string>>;

struct RecordingSink {
    Records records{{}};
    void field(std::string_view text) { records.back().emplace_back(text); }
    void end_record() { records.emplace_back(); }
};

// The records of `text` fed in pieces of `piece` bytes (0: in one piece).
Records tokenized(std::string_view text, char separator, std::size_t piece = 0) {
    RecordingSink sink;
    CsvTokenizer<RecordingSink> tokenizer(separator, sink);
    if (piece == 0) piece = text.size() + 1;
    for (std::size_t at = 0; at < text.size(); at += piece) tokenizer.feed(text.substr(at, piece));
    tokenizer.finish();
    sink.records.pop_back();  // the one after the last end
    return sink.records;
}

} // namespace

TEST(CsvTokenizer, FieldsOfEveryLengthAroundAWordEndAtTheirStop) {
    // Fields of 0 to 19 bytes put each stop at every place of an eight-byte word.
    for (char separator : {';', ',', '\t'}) {
        std::string text;
        Records expected;
        for (std::size_t length = 0; length < 20; ++length) {
            const std::string field(length, char('a' + length));
            const char* const ends[] = {"\n", "\r\n", "\r"};
            text += field + separator + "x" + separator + field + ends[length % 3];
            expected.push_back({field, "x", field});
        }
        SCOPED_TRACE(std::string(1, separator));
        EXPECT_EQ(tokenized(text, separator), expected);
    }
}

TEST(CsvTokenizer, QuotesLineBreaksAndSeparatorsReadAlikeWhereverThePiecesEnd) {
    const struct {
        const char* text;
        Records records;
    } cases[] = {
        {"a;b\r\n1,5;2\r\n", {{"a", "b"}, {"1,5", "2"}}},
        {"\"se;p\";\"long field with ; and , inside\"\n", {{"se;p", "long field with ; and , inside"}}},
        {"\"line\nbreak\r\nin quotes\";x\n", {{"line\nbreak\r\nin quotes", "x"}}},
        {"\"dou\"\"bled\"\"\";\"\"\"\"\n", {{"dou\"bled\"", "\""}}},
        {"\"closed\"after;mid\"dle\";\n", {{"closedafter", "mid\"dle\"", ""}}},
        {"lone\rcr\r\n\nblank lines\n\r\nend", {{"lone"}, {"cr"}, {"blank lines"}, {"end"}}},
        {"12345678;123456789;1234567890123456\n-1,47e3;;;\n", {{"12345678", "123456789", "1234567890123456"},
                                                               {"-1,47e3", "", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        for (std::size_t piece : {0u, 1u, 2u, 3u, 7u, 8u, 9u, 16u})
            EXPECT_EQ(tokenized(text, ';', piece), c.records) << "pieces of " << piece;
    }
}

TEST(CsvTokenizer, AQuotedFieldCountsItsLineBreaksForTheUnclosedQuote) {
    const std::string text = "a\n\"open\nover\nlines\n";
    for (std::size_t piece : {0u, 1u, 5u}) {
        try {
            tokenized(text, ';', piece);
            ADD_FAILURE() << "an unclosed quote was read";
        } catch (const CsvSyntaxError& e) {
            EXPECT_STREQ(e.what(), "EOF inside string starting at line 2");
        }
    }
    // The lines inside a quoted field still count for the quote of a later one.
    try {
        tokenized("\"a\nb\nc\";x\n\"open", ';');
        ADD_FAILURE() << "an unclosed quote was read";
    } catch (const CsvSyntaxError& e) {
        EXPECT_STREQ(e.what(), "EOF inside string starting at line 4");
    }
}
