/*
 * Checks how a key becomes a text for the user. Translator::tr looks the key up for its language,
 * falls back to German and then to the key itself, and fills placeholders when values are given.
 * fill_placeholders is also tested directly, for texts with broken braces, and range_text for the
 * special tokens that stand in for a plot range. The expected strings are the real interface
 * texts, so rewording one of those means changing it here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Constants.h"
#include "core/i18n/Translator.h"

using namespace veltaro;

// The fallback works key by key and not only for a whole language: Spanish has its own "ready" but
// gives the German text for the delete title. An unknown key comes back unchanged, so a gap shows
// up as its name and not as a blank.
TEST(Translator, FallsBackToGermanAndThenToTheKey) {
    struct Case { const char* language; const char* key; const char* expected; };
    const Case cases[] = {
        {"de", "ready", "Bereit"},
        {"en", "ready", "Ready"},
        {"es", "ready", "Listo"},
        {"fr", "ready", "Bereit"}, // no table for the code: German
        {"", "ready", "Bereit"},
        {"ES", "ready", "Bereit"}, // codes are exact
        {"es", "confirm_delete_import_title", "Import löschen"},
        {"es", "status_import_delete_failed", "Import konnte nicht gelöscht werden"},
        {"en", "error", "Error"},
        {"es", "error", "Error"},
        {"es", "table_mode_normal", "normal"},
        {"en", "no_such_key", "no_such_key"},
        {"fr", "no_such_key", "no_such_key"},
        {"de", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.key);
        EXPECT_EQ(Translator(c.language).tr(c.key), c.expected);
    }
}

// Filling the values must not depend on which language the text came from, so both placeholders in
// the German text are replaced for a Spanish Translator.
TEST(Translator, SpanishDeleteTextsAreGermanAndStillFormatted) {
    Translator es("es");
    EXPECT_EQ(es.tr("status_import_deleted", {{"dataset", "dataset_20240101_120000"}}),
              "Import gelöscht: dataset_20240101_120000");
    EXPECT_EQ(es.tr("confirm_delete_import", {{"file", "a.csv"}, {"dataset", "t1"}}),
              "Den ausgewählten Import wirklich aus der Historie löschen?\n\nDatei: a.csv\nTabelle: t1");
}

// Spanish status_plot_updated names four placeholders; with rows missing, the three values given
// are not used either, so no half-filled sentence appears. The order of the values does not
// matter, as the names decide.
TEST(Translator, PlaceholdersAreFilledAllOrNothing) {
    struct Case { const char* language; const char* key; TrArgs values; const char* expected; };
    const Case cases[] = {
        // no values: the text as it stands
        {"de", "status_loaded", {}, "Geladen: {rows} Zeilen | {cols} Spalten"},
        {"de", "status_loaded", {{"rows", "12,345"}, {"cols", "7"}}, "Geladen: 12,345 Zeilen | 7 Spalten"},
        // a value that looks like a placeholder is inserted, not expanded again
        {"en", "status_loaded", {{"rows", "{cols}"}, {"cols", "3"}}, "Loaded: {cols} rows | 3 columns"},
        {"en", "status_loaded", {{"rows", ""}, {"cols", ""}}, "Loaded:  rows |  columns"},
        // one value missing: nothing is replaced
        {"en", "status_loaded", {{"rows", "5"}}, "Loaded: {rows} rows | {cols} columns"},
        {"es", "status_plot_updated", {{"count", "2"}, {"visible", "2"}, {"range", "voller Bereich"}},
         "Gráfico actualizado con {count} columna(s) Y | visibles: {visible} | rango: {range} | filas: {rows}"},
        // values the text does not mention are ignored
        {"en", "status_loaded", {{"cols", "4"}, {"extra", "x"}, {"rows", "9"}}, "Loaded: 9 rows | 4 columns"},
        {"de", "ready", {{"extra", "x"}}, "Bereit"},
        {"es", "status_plot_updated", {{"rows", "10"}, {"range", "1 bis 2"}, {"visible", "1"}, {"count", "2"}},
         "Gráfico actualizado con 2 columna(s) Y | visibles: 1 | rango: 1 bis 2 | filas: 10"},
        {"en", "confirm_delete_import", {{"file", "/data/a b.csv"}, {"dataset", "dataset_x"}},
         "Do you really want to remove the selected import from the history?\n\nFile: /data/a b.csv\nTable: dataset_x"},
        // an unknown key with values is still the key
        {"en", "no_such_key", {{"a", "b"}}, "no_such_key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.key);
        EXPECT_EQ(Translator(c.language).tr(c.key, c.values), c.expected);
    }
}

// The return value tells whether the text could be filled. A name may occur more than once, so
// "{a}{a}" with a = 1 gives "11", while an unpaired brace or an empty name makes the call fail.
TEST(Translator, MalformedBracesAreLeftUnformatted) {
    struct Case { const char* text; const char* expected; bool ok; };
    const TrArgs values = {{"a", "1"}};
    const Case cases[] = {
        {"x {a} y", "x 1 y", true},
        {"{a}{a}", "11", true},
        {"open {a", "", false},
        {"close a}", "", false},
        {"{}", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out;
        EXPECT_EQ(fill_placeholders(c.text, values, out), c.ok);
        // After a failure nothing is promised about out, so it is compared only on success.
        if (c.ok) EXPECT_EQ(out, c.expected);
    }
}

// An empty range means the same as the full-range token. Other text passes through untouched, even
// the German "bis" for an English or Spanish Translator, because only a match with the complete
// token counts.
TEST(RangeText, SentinelsBecomeShortTextsAndRangesStayUnchanged) {
    struct Case { const char* language; std::string range; std::string expected; };
    const Case cases[] = {
        {"de", "", "voller Bereich"},
        {"de", std::string(FULL_RANGE_TOKEN), "voller Bereich"},
        {"de", std::string(INVALID_RANGE_TOKEN), "ungültiger Bereich"},
        {"en", "", "full range"},
        {"en", std::string(FULL_RANGE_TOKEN), "full range"},
        {"en", std::string(INVALID_RANGE_TOKEN), "invalid range"},
        {"es", std::string(FULL_RANGE_TOKEN), "rango completo"},
        {"es", std::string(INVALID_RANGE_TOKEN), "rango no válido"},
        {"en", "12.5 bis 47.25", "12.5 bis 47.25"},
        {"es", "2024-01-01 10:00:00 bis 2024-01-01 10:05:00", "2024-01-01 10:00:00 bis 2024-01-01 10:05:00"},
        // the sentinels' visible part alone is an ordinary text
        {"en", "full-range", "full-range"},
        {"en", "voller Bereich", "voller Bereich"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.range);
        EXPECT_EQ(range_text(Translator(c.language), c.range), c.expected);
    }
}

