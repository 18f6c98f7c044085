/*
 * Checks that the message tables of the languages agree with each other and that their texts can
 * be filled. The German table serves as the reference: key sets are compared against it, and each
 * text must use the same placeholders in the same order as its German counterpart. Each text with
 * placeholders is then run through fill_placeholders with made-up values. A new key therefore has
 * to go into the German and English tables together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/i18n/Catalogue.h"
#include "core/i18n/Translator.h"

using namespace veltaro;

namespace {

// Scans for "{" and takes what stands before the next "}", so "{a} of {b}" gives a, b. Repeated
// names are kept, and an opening brace without a closing one ends the scan.
std::vector<std::string> placeholder_names(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        names.emplace_back(text.substr(open + 1, close - open - 1));
    }
    return names;
}

// The views borrow the characters of the keys, so the set is usable only while that text lives.
std::set<std::string_view> keys_of(const MessageTable& table) {
    std::set<std::string_view> keys;
    for (const auto& entry : table) keys.insert(entry.first);
    return keys;
}

} // namespace

TEST(Catalogue, EveryLanguageHasItsTable) {
    for (auto code : LANGUAGES) EXPECT_NE(translations(code), nullptr) << code;
    EXPECT_EQ(translations("fr"), nullptr);
    EXPECT_EQ(translations(""), nullptr);
}

TEST(Catalogue, EnglishHasEveryKeyAndSpanishLacksExactlyTheDeleteTexts) {
    const auto german = keys_of(*translations("de"));
    const auto english = keys_of(*translations("en"));
    const auto spanish = keys_of(*translations("es"));
    EXPECT_EQ(english, german);

    std::set<std::string_view> missing_in_spanish;
    for (auto key : german)
        if (!spanish.count(key)) missing_in_spanish.insert(key);
    // The loop above finds only German keys that Spanish lacks; a key that exists in Spanish alone
    // needs this opposite check.
    for (auto key : spanish) EXPECT_TRUE(german.count(key)) << "Spanish-only key " << key;
    EXPECT_EQ(missing_in_spanish, (std::set<std::string_view>{"confirm_delete_import_title", "confirm_delete_import",
                                                              "status_import_deleted", "status_import_delete_failed"}));
}

TEST(Catalogue, EveryTextFormatsWithItsOwnPlaceholdersInEveryLanguage) {
    const MessageTable& german = *translations("de");
    for (auto code : LANGUAGES) {
        for (const auto& [key, text] : *translations(code)) {
            SCOPED_TRACE(std::string(code) + "/" + std::string(key));
            const auto names = placeholder_names(text);
            auto de = german.find(key);
            ASSERT_NE(de, german.end());
            EXPECT_EQ(names, placeholder_names(de->second)); // same names, same order

            TrArgs values;
            // The values contain no braces themselves, so a brace left in the output means that a
            // placeholder was not filled.
            for (const auto& name : names) values.emplace_back(name, "<" + name + ">");
            std::string out;
            if (!names.empty()) {
                ASSERT_TRUE(fill_placeholders(text, values, out));
                EXPECT_EQ(out.find_first_of("{}"), std::string::npos);
            }
            EXPECT_FALSE(text.empty());
            // The missing names of a layout stand one a line.
            EXPECT_EQ(text.find('\n') != std::string_view::npos,
                      key == "confirm_delete_import" || key == "msg_layout_missing");
        }
    }
}
