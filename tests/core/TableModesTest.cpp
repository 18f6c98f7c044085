/*
 * Pins the words shown for table modes and scopes in Spanish, and for the sample mode in German,
 * by sending enum values or kind names through a Translator.
 */
#include <gtest/gtest.h>

#include "core/table/TableModes.h"

using namespace veltaro;

TEST(TableModes, EachValueHasItsLabel) {
    const Translator es("es");
    EXPECT_EQ(es.tr(table_mode_key(TableMode::Normal)), "normal");
    EXPECT_EQ(es.tr(table_mode_key(TableMode::Transposed)), "transpuesta");
    EXPECT_EQ(es.tr(table_scope_key(TableScope::AllColumns)), "todas las columnas");
    EXPECT_EQ(es.tr(table_scope_key(TableScope::PlotColumns)), "solo valores del gráfico");
    EXPECT_EQ(es.tr(table_scope_key(TableScope::AllNumeric)), "todas las columnas numéricas");
}

// The kind of X axis picks the unit: "datetime" counts seconds, while "numeric" and "index" share
// the word for samples.
TEST(TableModes, SampleModeLabel) {
    const Translator de("de");
    EXPECT_EQ(sample_mode_label("datetime", de), "Sekunden");
    EXPECT_EQ(sample_mode_label("numeric", de), "Messpunkte");
    EXPECT_EQ(sample_mode_label("index", de), "Messpunkte");
}
