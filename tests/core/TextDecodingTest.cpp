/*
 * Feeds byte strings through a decoder that reads a file piece by piece and compares the joined
 * text or the first error. Errors are turned into text starting with "error: ", so good and bad
 * input share one table. Each case runs with a small and a large piece size and must give the same
 * result both times.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/data/csv/TextDecoding.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::TempDir;

namespace {

// Reads the whole file through the piece-wise reader; the text of the first
// failure, or the decoded text when there is none.
std::string read_all(const std::string& path, TextEncoding encoding, std::size_t piece) {
    // An empty piece marks the end of the file. Text decoded before a failure is dropped, so a
    // case expects either the full text or the error alone.
    try {
        DecodedFileReader reader(path, encoding, piece);
        std::string all;
        for (auto p = reader.next(); !p.empty(); p = reader.next()) all += p;
        return all;
    } catch (const TextReadError& e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

TEST(TextDecoding, DecodesPieceWiseAndNamesTheFaultyByte) {
    // Positions count from the start of the file, whatever piece they fall in.
    const std::string pad(20, 'x');
    // The padding of 20 bytes is longer than the small piece of 16, so a position counted within a
    // piece would come out wrong. 0x96 can never start a UTF-8 sequence, while 0xE4 can, so there
    // the fault is the "l" that follows; the reported position is still that of the start byte.
    struct { const char* what; std::string bytes; TextEncoding encoding; std::string expected; } cases[] = {
        {"byte-order mark dropped", "\xEF\xBB\xBF" + pad + "\xC3\xA4", TextEncoding::Utf8Sig, pad + "\xC3\xA4"},
        {"byte-order mark kept", "\xEF\xBB\xBF" "a", TextEncoding::Utf8, "\xEF\xBB\xBF" "a"},
        {"four-byte form across pieces", pad + "\xF0\x9F\x9B\xA9" + pad, TextEncoding::Utf8, pad + "\xF0\x9F\x9B\xA9" + pad},
        {"invalid start byte", pad + "K\x96" "lte", TextEncoding::Utf8Sig,
         "error: 'utf-8' codec can't decode byte 0x96 in position 21: invalid start byte"},
        {"Windows umlaut", "K\xE4lte", TextEncoding::Utf8,
         "error: 'utf-8' codec can't decode byte 0xe4 in position 1: invalid continuation byte"},
        {"invalid continuation", pad + "\xE2\x82x", TextEncoding::Utf8,
         "error: 'utf-8' codec can't decode byte 0xe2 in position 20: invalid continuation byte"},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Utf8,
         "error: 'utf-8' codec can't decode byte 0xed in position 0: invalid continuation byte"},
        {"cut off at the end", pad + "\xE2\x82", TextEncoding::Utf8,
         "error: 'utf-8' codec can't decode byte 0xe2 in position 20: unexpected end of data"},
        {"cp1252 euro and umlaut", pad + "\x80\xE4", TextEncoding::Cp1252, pad + "\xE2\x82\xAC\xC3\xA4"},
        {"cp1252 undefined byte", pad + "\x9D", TextEncoding::Cp1252,
         "error: 'charmap' codec can't decode byte 0x9d in position 20: character maps to <undefined>"},
        {"latin1 takes any byte", "\x81\xFF", TextEncoding::Latin1, "\xC2\x81\xC3\xBF"},
    };
    TempDir dir;
    for (auto& c : cases) {
        std::string path = dir.write("text.csv", c.bytes);
        for (std::size_t piece : {16u, 4096u}) EXPECT_EQ(read_all(path, c.encoding, piece), c.expected) << c.what;
    }
    // A file that cannot be opened is reported through the same exception type as a decoding
    // fault.
    std::string missing = (dir.path() / "missing.csv").string();
    EXPECT_EQ(read_all(missing, TextEncoding::Utf8, 16), "error: [Errno 2] No such file or directory: '" + missing + "'");
}

TEST(TextDecoding, KnowsTheEncodingsByName) {
    for (std::string_view name : {"utf-8-sig", "utf-8", "cp1252", "latin1"}) {
        auto e = encoding_from_name(name);
        // The test stops here for an unknown name, since the next line dereferences the result.
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(encoding_name(*e), name);
    }
    EXPECT_FALSE(encoding_from_name("utf-16"));
}
