/*
 * Checks the conversion of raw bytes to UTF-8, the reading of whole files and the stepwise
 * decoding of UTF-8. The table tests run one row at a time and add its name to a failure message.
 * The decoders treat bad input differently: decode_to_utf8 refuses the entire text and leaves it
 * as it was, while next_code_point marks the bad byte and goes on with the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/data/TextEncoding.h"
#include "support/TempDir.h"

using namespace veltaro;

TEST(TextEncoding, DecodesOrRefusesEachEncoding) {
    struct { const char* what; std::string bytes; const char* encoding; bool ok; std::string utf8; } cases[] = {
        {"plain ASCII", "a;b\n", "utf-8", true, "a;b\n"},
        {"byte-order mark dropped", "\xEF\xBB\xBFZeit", "utf-8-sig", true, "Zeit"},
        {"byte-order mark kept by plain utf-8", "\xEF\xBB\xBFZeit", "utf-8", true, "\xEF\xBB\xBFZeit"},
        {"umlaut", "K\xC3\xA4lte", "utf-8-sig", true, "K\xC3\xA4lte"},
        {"four-byte form", "\xF0\x9F\x9B\xA9", "utf-8", true, "\xF0\x9F\x9B\xA9"},
        {"lone Windows byte", "K\xE4lte", "utf-8-sig", false, ""},
        {"overlong slash", "\xC0\xAF", "utf-8", false, ""},
        {"overlong three bytes", "\xE0\x80\xAF", "utf-8", false, ""},
        {"surrogate", "\xED\xA0\x80", "utf-8", false, ""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "utf-8", false, ""},
        {"cut off at the end", "abc\xE2\x82", "utf-8", false, ""},
        {"cp1252 umlaut and euro", "K\xE4lte \x80", "cp1252", true, "K\xC3\xA4lte \xE2\x82\xAC"},
        {"cp1252 undefined byte", "a\x81", "cp1252", false, ""},
        {"latin1 takes any byte", "a\x81\xE4", "latin1", true, "a\xC2\x81\xC3\xA4"},
        {"unknown encoding", "a", "utf-16", false, ""},
    };
    for (auto& c : cases) {
        // decode_to_utf8 converts in place, so each row works on a copy and c.bytes stays the
        // reference for a refused text.
        std::string text = c.bytes;
        EXPECT_EQ(decode_to_utf8(text, c.encoding), c.ok) << c.what;
        EXPECT_EQ(text, c.ok ? c.utf8 : c.bytes) << c.what; // untouched on failure
    }
}

TEST(TextEncoding, ReadsWholeFilesAndNamesTheReasonOfAFailure) {
    veltaro::test::TempDir dir;
    std::string bytes(300000, '\0');
    // The factor 7 shares no divisor with 256, so the content runs through every byte value, zero
    // and line ends included. A read that stopped at a zero byte or translated line ends would not
    // compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    EXPECT_EQ(read_file_bytes(dir.write("data.bin", bytes)), bytes);
    EXPECT_EQ(read_file_bytes(dir.write("empty.log", "")), "");

    std::string missing = (dir.path() / "missing.log").string();
    try {
        read_file_bytes(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    EXPECT_THROW(read_file_bytes(dir.path().string()), std::runtime_error); // a folder
}

TEST(TextEncoding, WalksCodePointsAndRefusesEachIllFormedByteAlone) {
    constexpr char32_t X = INVALID_CODE_POINT;
    struct { const char* what; std::string bytes; std::u32string code_points; } cases[] = {
        {"one to four bytes", "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x9B\xA9", U"a\u00E4\u20AC\U0001F6E9"},
        {"largest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"stray continuation", "\x80" "a", {X, U'a'}},
        {"overlong", "\xC0\xAF", {X, X}},
        {"surrogate", "\xED\xA0\x80", {X, X, X}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {X, X, X, X}},
        {"cut off", "\xE2\x82", {X, X}},
        {"bad continuation", "\xE2(a", {X, U'(', U'a'}},
    };
    for (auto& c : cases) {
        std::u32string got;
        std::string back;
        // The loop header has no step: next_code_point moves pos on itself, and must do so for an
        // ill-formed byte too, or the loop would not end.
        for (std::size_t pos = 0; pos < c.bytes.size();) {
            got += next_code_point(c.bytes, pos);
            append_utf8(back, got.back());
        }
        EXPECT_EQ(got, c.code_points) << c.what;
        // The marker does not tell which byte was bad, so the way back to the input is compared
        // only for rows without one.
        if (got.find(X) == std::u32string::npos) EXPECT_EQ(back, c.bytes) << c.what;
    }
}
