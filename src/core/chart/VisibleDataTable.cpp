/*
 * Gathers the drawn data for export: one function builds the table for chosen rows, the other
 * picks the series and the kind of X axis. The rows passed in are positions in the view, not in
 * the source Dataset, and every column is taken in their order.
 */
#include "core/chart/VisibleDataTable.h"

namespace veltaro {

Dataset visible_data_table(const ActiveView& plotted, const std::string& x_name,
                           const std::vector<std::string>& visible_series, const std::vector<std::size_t>& rows) {
    std::vector<Column> columns;
    // Keeps column names unique: a later column takes over the place of an earlier one of the same
    // name, so a series named like the X column replaces it there.
    auto place = [&columns](Column c) {
        for (auto& existing : columns)
            if (existing.name() == c.name()) { existing = std::move(c); return; }
        columns.push_back(std::move(c));
    };
    // Row numbers are added only when the view has one for each of its rows, as they are looked up
    // by view position.
    if (plotted.row_numbers.size() == plotted.size()) {
        std::vector<std::int64_t> numbers;
        numbers.reserve(rows.size());
        for (std::size_t r : rows) numbers.push_back(plotted.row_numbers[r]);
        columns.push_back(Column::integers("#", std::move(numbers)));
    }
    place(plotted.timeline.take(rows).renamed(x_name.empty() ? "Timeline" : x_name));
    std::vector<std::size_t> source_rows;
    source_rows.reserve(rows.size());
    // The timeline belongs to the view and is taken by view position, but series come from the
    // source, so their positions are translated first.
    for (std::size_t r : rows) source_rows.push_back(plotted.rows[r]);
    for (const std::string& name : visible_series) {
        const Column* c = plotted.source ? plotted.source->find(name) : nullptr;
        if (c) place(c->take(source_rows));
    }
    return Dataset(std::move(columns));
}

VisibleExportChoice visible_export_choice(const ActiveView& plotted, const std::vector<std::string>& plotted_columns,
                                          std::span<const PlottedCurve> curves, bool datetime_axis,
                                          const std::string& last_x_label) {
    VisibleExportChoice out;
    for (const std::string& name : plotted_columns) {
        for (const PlottedCurve& curve : curves) {
            const bool shown_column = curve.name == name && curve.visible && plotted.source && plotted.source->find(name);
            if (shown_column) out.series.push_back(name);
        }
    }
    out.x_mode = datetime_axis ? "datetime" : (plotted.timeline.is_numeric() ? "numeric" : "index");
    out.x_label = last_x_label.empty() ? "Timeline" : last_x_label;
    return out;
}

} // namespace veltaro
