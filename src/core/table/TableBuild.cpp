/*
 * Routes a table request to the transposed or the normal builder by the settings' mode, and
 * answers a zoom that gave no view with a note. The overload taking an optional view only unwraps
 * it and hands on to the other, so the check for a missing Dataset sits in one place.
 */
#include "core/table/TableBuild.h"

#include "core/table/NormalTable.h"
#include "core/table/TableModes.h"
#include "core/table/TransposedTable.h"

namespace veltaro {

TableModel build_table(const ActiveView& view, const TableSettings& settings,
                       const std::vector<std::string>& selected_y, const Translator& t) {
    // Must come before the dispatch: the transposed builder dereferences the source.
    if (!view.source) return {};
    if (settings.mode == TableMode::Transposed) return populate_transposed_table(view, settings, selected_y, t);
    return populate_normal_table(view, settings, selected_y, t);
}

TableModel build_table(const std::optional<ActiveView>& zoomed, const TableSettings& settings,
                       const std::vector<std::string>& selected_y, const Translator& t) {
    if (!zoomed) return invalid_range_table(settings, t);
    return build_table(*zoomed, settings, selected_y, t);
}

TableModel invalid_range_table(const TableSettings& settings, const Translator& t) {
    return note_only(t.tr(settings.mode == TableMode::Transposed ? "table_note_trans_invalid"
                                                             : "table_note_normal_invalid"));
}

} // namespace veltaro
