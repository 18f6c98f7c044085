/*
 * Recognises table modes and scopes by comparing a combo text, exactly and with regard to case,
 * with the Translator's current label and a fixed list of labels. The fixed lists let a listed
 * text keep its meaning when the current language is a different one. Unknown text is no error: it
 * means the normal mode or all columns.
 */
#include "core/table/TableModes.h"

#include <initializer_list>

namespace veltaro {

namespace {

bool is_label(std::string_view text, std::string_view key, const Translator& t,
              std::initializer_list<std::string_view> fixed_labels) {
    if (text == t.tr(key)) return true;
    for (auto label : fixed_labels)
        if (text == label) return true;
    return false;
}

} // namespace

bool is_transposed_mode(std::string_view mode_text, const Translator& t) {
    return is_label(mode_text, "table_mode_transposed", t, {"transponiert", "transposed", "transpuesta"});
}

// Never gives AllNumeric: the label for all numeric columns ends up as AllColumns here, unlike in
// transposed_view_scope.
TableScope normal_view_scope(std::string_view scope_text, const Translator& t) {
    if (is_label(scope_text, "scope_plot_columns", t, {"nur Diagrammwerte", "chart values only"}))
        return TableScope::PlotColumns;
    return TableScope::AllColumns;
}

TableScope transposed_view_scope(std::string_view scope_text, const Translator& t) {
    if (is_label(scope_text, "scope_plot_columns", t,
                 {"nur Diagrammwerte", "chart values only", "solo valores del gráfico"}))
        return TableScope::PlotColumns;
    if (is_label(scope_text, "scope_all_numeric", t,
                 {"alle numerischen Spalten", "all numeric columns", "todas las columnas numéricas"}))
        return TableScope::AllNumeric;
    return TableScope::AllColumns;
}

std::string sample_mode_label(std::string_view sample_mode, const Translator& t) {
    return t.tr(sample_mode == "datetime" ? "sample_mode_seconds" : "sample_mode_points");
}

} // namespace veltaro
