/*
 * Compares painted flags with pictures made of letters, so that a failing comparison shows the
 * rows that differ. flag_pixels returns one flat, row-by-row vector of colours; picture cuts it
 * into rows and letter turns each colour into its character. The large expected pictures hold the
 * default button size, while the later tests pass small or tall sizes to pin down how stripe
 * heights are rounded and that the one-pixel border takes precedence over the design.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/i18n/FlagImage.h"

using namespace veltaro;

namespace {

// One letter per colour, so that a whole flag can be written down as a picture.
char letter(std::uint32_t rgb) {
    // A colour missing here becomes '?', which stands in none of the expected pictures, so even a
    // slightly wrong shade fails the comparison. A new flag colour needs its own entry and letter
    // first.
    static const std::map<std::uint32_t, char> letters = {
        {0x808080, 'g'},                                   // border
        {0x000000, 'K'}, {0xdd0000, 'D'}, {0xffce00, 'Y'}, // de
        {0xaa151b, 'S'}, {0xf1bf00, 'O'},                  // es
        {0x012169, 'B'}, {0xffffff, 'W'}, {0xc8102e, 'R'}, // en
    };
    auto it = letters.find(rgb);
    return it == letters.end() ? '?' : it->second;
}

std::vector<std::string> picture(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<std::string> rows;
    // A pixel count that does not fit the size gives no rows, which differs from every expected
    // picture; the check also keeps the index below inside the vector.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += letter(pixels[static_cast<std::size_t>(y * width + x)]);
        rows.push_back(row);
    }
    return rows;
}

// The stripes divide at 16 / 3 = 5 and 2 * 5 = 10 over the full height, and the border takes rows
// 0 and 15: black keeps rows 1-4, red 5-9, gold 10-14.
const std::vector<std::string> GERMAN_24x16 = {
    "gggggggggggggggggggggggg",
    "gKKKKKKKKKKKKKKKKKKKKKKg",
    "gKKKKKKKKKKKKKKKKKKKKKKg",
    "gKKKKKKKKKKKKKKKKKKKKKKg",
    "gKKKKKKKKKKKKKKKKKKKKKKg",
    "gDDDDDDDDDDDDDDDDDDDDDDg",
    "gDDDDDDDDDDDDDDDDDDDDDDg",
    "gDDDDDDDDDDDDDDDDDDDDDDg",
    "gDDDDDDDDDDDDDDDDDDDDDDg",
    "gDDDDDDDDDDDDDDDDDDDDDDg",
    "gYYYYYYYYYYYYYYYYYYYYYYg",
    "gYYYYYYYYYYYYYYYYYYYYYYg",
    "gYYYYYYYYYYYYYYYYYYYYYYg",
    "gYYYYYYYYYYYYYYYYYYYYYYg",
    "gYYYYYYYYYYYYYYYYYYYYYYg",
    "gggggggggggggggggggggggg",
};

// Each red band is 16 / 4 = 4 rows counted from the outer edge, and the border hides one of them,
// so rows 1-3 and 12-14 stay red.
const std::vector<std::string> SPANISH_24x16 = {
    "gggggggggggggggggggggggg",
    "gSSSSSSSSSSSSSSSSSSSSSSg",
    "gSSSSSSSSSSSSSSSSSSSSSSg",
    "gSSSSSSSSSSSSSSSSSSSSSSg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gOOOOOOOOOOOOOOOOOOOOOOg",
    "gSSSSSSSSSSSSSSSSSSSSSSg",
    "gSSSSSSSSSSSSSSSSSSSSSSg",
    "gSSSSSSSSSSSSSSSSSSSSSSg",
    "gggggggggggggggggggggggg",
};

// White edge columns 1-3 and 20-22 over the whole height, a white cross six
// pixels wide (columns 9-14, rows 5-10) and a red one four wide (10-13, 6-9).
const std::vector<std::string> ENGLISH_24x16 = {
    "gggggggggggggggggggggggg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWWWWWWWRRRRWWWWWWWWWg",
    "gWWWRRRRRRRRRRRRRRRRWWWg",
    "gWWWRRRRRRRRRRRRRRRRWWWg",
    "gWWWRRRRRRRRRRRRRRRRWWWg",
    "gWWWRRRRRRRRRRRRRRRRWWWg",
    "gWWWWWWWWWRRRRWWWWWWWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gWWWBBBBBWRRRRWBBBBBWWWg",
    "gggggggggggggggggggggggg",
};

} // namespace

TEST(FlagPixels, ButtonSizeFlagsArePaintedExactly) {
    struct Case { const char* code; const std::vector<std::string>* expected; };
    const Case cases[] = {
        {"de", &GERMAN_24x16},
        {"es", &SPANISH_24x16},
        {"en", &ENGLISH_24x16},
        {"fr", &ENGLISH_24x16}, // any other code gets the English design
        {"", &ENGLISH_24x16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // No size is passed, so this fixes the default too: one with another pixel count would
        // make picture return no rows.
        EXPECT_EQ(picture(flag_pixels(c.code), 24, 16), *c.expected);
    }
}

TEST(FlagPixels, StripesFollowTheHeight) {
    // At height 8 the German stripes are 2 rows (the rest is gold) and the
    // Spanish red bands keep their minimum of 3 rows.
    const std::vector<std::string> german = {
        "gggggg", "gKKKKg", "gDDDDg", "gDDDDg", "gYYYYg", "gYYYYg", "gYYYYg", "gggggg",
    };
    // Red covers rows 0-2 and 5-7, the border takes 0 and 7, and gold is left with rows 3 and 4.
    const std::vector<std::string> spanish = {
        "gggggg", "gSSSSg", "gSSSSg", "gOOOOg", "gOOOOg", "gSSSSg", "gSSSSg", "gggggg",
    };
    EXPECT_EQ(picture(flag_pixels("de", 6, 8), 6, 8), german);
    EXPECT_EQ(picture(flag_pixels("es", 6, 8), 6, 8), spanish);

    // At height 20 the Spanish red bands grow to height / 4 = 5 rows.
    auto tall = picture(flag_pixels("es", 4, 20), 4, 20);
    // Has to end the test on a mismatch, since the rows are indexed directly below.
    ASSERT_EQ(tall.size(), 20u);
    EXPECT_EQ(tall[4], "gSSg");
    EXPECT_EQ(tall[5], "gOOg");
    EXPECT_EQ(tall[14], "gOOg");
    EXPECT_EQ(tall[15], "gSSg");
}

TEST(FlagPixels, DegenerateSizesDoNotOverrun) {
    EXPECT_TRUE(flag_pixels("en", 0, 16).empty());
    EXPECT_TRUE(flag_pixels("de", -3, 5).empty());
    EXPECT_EQ(picture(flag_pixels("en", 3, 2), 3, 2), (std::vector<std::string>{"ggg", "ggg"}));
    // One inner pixel is left, in row 1; the minimum band of 3 rows reaches it, hence red and not
    // gold.
    EXPECT_EQ(picture(flag_pixels("es", 3, 3), 3, 3), (std::vector<std::string>{"ggg", "gSg", "ggg"}));
}
