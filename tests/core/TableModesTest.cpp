/*
 * Pins which mode texts count as transposed, and which label a sample mode gets.
 */
#include <gtest/gtest.h>

#include "core/table/TableModes.h"

using namespace veltaro;

TEST(TableModes, TransposedModeByAnyLanguagesLabel) {
    struct Case { const char* lang; const char* text; bool transposed; };
    // A label from another language matches too, such as Spanish under an English translator, but
    // case counts: "transponiert" matches and "Transponiert" does not.
    const Case cases[] = {
        {"de", "transponiert", true}, {"de", "transposed", true}, {"en", "transpuesta", true},
        {"en", "transposed", true},   {"de", "normal", false},    {"de", "Transponiert", false},
        {"de", "", false},            {"es", "transpuesta", true},
    };
    for (auto& c : cases) EXPECT_EQ(is_transposed_mode(c.text, Translator(c.lang)), c.transposed) << c.text;
}

TEST(TableModes, SampleModeLabel) {
    const Translator de("de");
    EXPECT_EQ(sample_mode_label("datetime", de), "Sekunden");
    EXPECT_EQ(sample_mode_label("numeric", de), "Messpunkte");
    EXPECT_EQ(sample_mode_label("index", de), "Messpunkte");
}
