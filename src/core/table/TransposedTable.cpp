/*
 * Turns a view into a table whose rows are quantities and whose columns are sampled points. The
 * quantity names are settled first, then the time line is sampled, then one column per point is
 * filled, and the texts, widths and note are derived from those columns. A step that leaves
 * nothing to show ends in a note without a table. Sampled positions count within the view and its
 * time line, while cell values are read by source row, so view.rows has to translate between the
 * two.
 */
#include "core/table/TransposedTable.h"

#include <algorithm>
#include <cassert>

#include "core/table/ColumnWidths.h"
#include "core/table/RowSampling.h"
#include "core/table/TableModes.h"

namespace veltaro {

namespace {

std::vector<std::string> numeric_columns(const Dataset& data) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < data.column_count(); ++i)
        if (data.column(i).is_numeric()) out.push_back(data.column(i).name());
    return out;
}

// One point's values, one per quantity. The quantities may be of different
// kinds, so each cell keeps its own kind (whole numbers stay whole).
Column point_column(const std::vector<const Column*>& quantities, std::size_t row, std::string header) {
    TextColumnBuilder b;
    b.reserve(quantities.size());
    for (const Column* q : quantities) {
        // A text column passes each cell's kind along with its text, since the new column mixes
        // cells from columns of different kinds.
        if (q->is_text())
            b.add(q->cell_kind(row), q->text_at(row));
        else
            b.add_cell(q->cell(row));
    }
    return b.finish(std::move(header));
}

} // namespace

std::vector<std::string> get_transposed_base_columns(const Dataset& data, TableScope scope,
                                                     const std::vector<std::string>& selected_y) {
    if (data.column_count() == 0) return {};
    switch (scope) {
    // Selected names are returned unchecked and may be absent from the data; the caller drops
    // those.
    case TableScope::PlotColumns: return selected_y.empty() ? numeric_columns(data) : selected_y;
    case TableScope::AllNumeric: return numeric_columns(data);
    case TableScope::AllColumns: return data.names();
    }
    return {};
}

std::string format_time_header(const Column& timeline, std::size_t row, std::size_t place) {
    if (timeline.is_missing(row)) {
        // The number counts sampled columns, not rows: a missing time at row 500 that is the first
        // sampled point is headed "t1".
        std::string header = "t";
        header += std::to_string(place + 1);
        return header;
    }
    if (timeline.is_datetime()) return format_datetime(timeline.int_values()[row], "%d.%m %H:%M:%S");
    return text_form(timeline, row).value_or(std::string());
}

TableModel populate_transposed_table(const ActiveView& view, const TableSettings& settings,
                                     const std::vector<std::string>& selected_y, const Translator& t) {
    // The active view pairs one X value and one row number with every row.
    assert(view.source && view.timeline.size() == view.size() && view.row_numbers.size() == view.size());
    const Dataset& data = *view.source;
    std::vector<std::string> base = get_transposed_base_columns(data, settings.transpose_scope, selected_y);
    // Keeps the names and the column pointers gathered below in step: every name left here can be
    // found in the data. It also lets a selection made only of absent names end in the no-columns
    // note.
    std::erase_if(base, [&](const std::string& n) { return !data.index_of(n); });
    if (base.empty()) return note_only(t.tr("table_note_trans_no_columns"));
    if (view.empty())
        return note_only(t.tr("table_note_trans_no_data_range", {{"range", range_text(t, view.range_text)}}));

    // Zero or negative settings count as 1, and the note at the end reports these raised values,
    // not the ones entered.
    const int points = std::max(settings.points, 1);
    const int step = std::max(settings.step, 1);
    RowSample sample = build_sample_indices(view.timeline, view.size(), points, step, view.mode, view.x_label);
    if (sample.positions.empty()) return note_only(t.tr("table_note_trans_no_points"));

    std::vector<const Column*> quantities;
    TextColumnBuilder names;
    names.reserve(base.size());
    for (auto& n : base) {
        // These pointers reach into the Dataset that the view's source keeps alive. The names keep
        // their bare form in base; the prefix goes only into the cells of the first column.
        quantities.push_back(data.find(n));
        names.add_text(std::string(QUANTITY_PREFIX) + n);
    }
    std::vector<Column> columns;
    columns.reserve(sample.positions.size() + 1);
    columns.push_back(names.finish(std::string(QUANTITY_HEADING)));
    for (std::size_t k = 0; k < sample.positions.size(); ++k) {
        // With view.rows 10, 11, 12 and p = 2, the values come from source row 12, while the
        // header reads entry 2 of the time line.
        const std::size_t p = sample.positions[k];
        columns.push_back(point_column(quantities, view.rows[p], format_time_header(view.timeline, p, k)));
    }

    TableModel m;
    m.sample_mode = sample.mode;
    // Headings and texts are taken while the columns are still here; they are moved into the raw
    // table afterwards.
    for (auto& c : columns) m.headings.push_back(c.name());
    m.rows.assign(base.size(), std::vector<std::string>(columns.size()));
    for (std::size_t r = 0; r < base.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) m.rows[r][c] = format_cell(columns[c], r);
    m.table = Dataset(std::move(columns));

    const std::vector<int> estimate = estimate_column_widths(m.headings, m.rows, 220, 140);
    for (std::size_t c = 0; c < estimate.size(); ++c) {
        // The estimate can only widen a column beyond its minimum: a point column estimated at 90
        // gets 110, one at 130 keeps 130.
        m.widths.push_back(std::max(c == 0 ? 220 : 110, estimate[c]));
        m.alignments.push_back(c == 0 ? CellAlign::Left : CellAlign::Right);
    }

    // The number shown can be lower than the point count asked for, so the note carries both.
    m.note = t.tr("table_note_trans_fmt",
                  {{"scope", t.tr(table_scope_key(settings.transpose_scope))},
                   {"metrics", std::to_string(base.size())},
                   {"shown", std::to_string(sample.positions.size())},
                   {"point_count", std::to_string(points)},
                   {"step", std::to_string(step)},
                   {"mode", sample_mode_label(sample.mode, t)},
                   {"range", range_text(t, view.range_text)}});
    return m;
}

} // namespace veltaro
