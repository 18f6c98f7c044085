/*
 * Maps the table's mode, scope and sampling values to catalogue keys; only the sampling label is
 * translated here.
 */
#include "core/table/TableModes.h"

namespace veltaro {

std::string_view table_mode_key(TableMode mode) {
    return mode == TableMode::Transposed ? "table_mode_transposed" : "table_mode_normal";
}

std::string_view table_scope_key(TableScope scope) {
    switch (scope) {
    case TableScope::PlotColumns: return "scope_plot_columns";
    case TableScope::AllNumeric: return "scope_all_numeric";
    // Leaves the switch for the return below, which also answers a value outside the enum, so a
    // key always comes back.
    case TableScope::AllColumns: break;
    }
    return "scope_all_columns";
}

std::string sample_mode_label(std::string_view sample_mode, const Translator& t) {
    return t.tr(sample_mode == "datetime" ? "sample_mode_seconds" : "sample_mode_points");
}

} // namespace veltaro
