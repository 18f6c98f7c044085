/*
 * Builds the row-by-row table in three stages: choose the columns, sample the rows, then copy and
 * format the sampled cells. Sampling yields positions within the active view, which are translated
 * into rows of the underlying Dataset before anything is copied. A stage that leaves nothing to
 * show ends in a model holding only a note. The result carries both the typed columns and their
 * formatted texts, in the same row and column order.
 */
#include "core/table/NormalTable.h"

#include <algorithm>
#include <cassert>
#include <array>

#include "core/table/ColumnWidths.h"
#include "core/table/RowSampling.h"
#include "core/table/TableModes.h"
#include "core/timeline/TimelineCandidates.h"

namespace veltaro {

namespace {

constexpr std::string_view ROW_NUMBER_HEADING = "#";
// Time lines whose rows also carry the relative time.
constexpr std::array<std::string_view, 4> TIME_LINES_WITH_REL = {"Time_s", "Time_ms", "Time_from_start_s",
                                                                 "Time_from_start_ms"};
// The columns that make up the combined date and time line, and the log's counters.
constexpr std::array<std::string_view, 6> COMBINED_DATETIME_PARTS = {"Date", "Time", "Time_rel",
                                                                     "Time_from_start_s", "Time_from_start_ms",
                                                                     "SampleIndex"};

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::vector<std::string> get_normal_view_columns(const std::vector<std::string>& source_columns,
                                                 TableScope scope, const std::vector<std::string>& selected_y,
                                                 std::string_view x_label) {
    if (source_columns.empty()) return {};
    const bool plot_scope = scope == TableScope::PlotColumns;
    // A plot scope without a selection falls back to all columns, so the table does not come out
    // empty.
    const std::vector<std::string>& base = plot_scope && !selected_y.empty() ? selected_y : source_columns;

    std::vector<std::string> extras;
    // Adds a name only if the source has it and neither list holds it yet, which keeps every added
    // heading unique.
    auto add_if_missing = [&](std::string_view name) {
        if (contains(source_columns, name) && !contains(base, name) && !contains(extras, name))
            extras.emplace_back(name);
    };
    // The relative time comes along only when the X column itself had to be added. With the source
    // columns Time_s, Time_rel, A and B, selected B and X label Time_s, the result is Time_s,
    // Time_rel, B; with Time_s selected as well, Time_rel stays out.
    if (contains(source_columns, x_label) && !contains(base, x_label)) {
        extras.emplace_back(x_label);
        if (std::find(TIME_LINES_WITH_REL.begin(), TIME_LINES_WITH_REL.end(), x_label) != TIME_LINES_WITH_REL.end())
            add_if_missing("Time_rel");
    } else if (x_label == COMBINED_X_LABEL) {
        for (auto part : COMBINED_DATETIME_PARTS) add_if_missing(part);
    }
    // The added time columns go first, then the base in its own order.
    extras.insert(extras.end(), base.begin(), base.end());
    return extras;
}

TableModel populate_normal_table(const ActiveView& view, const TableSettings& settings,
                                 const std::vector<std::string>& selected_y, const Translator& t) {
    // The active view pairs one X value and one row number with every row.
    assert(view.source && view.timeline.size() == view.size() && view.row_numbers.size() == view.size());
    const Dataset& data = *view.source;
    std::vector<std::string> names =
        get_normal_view_columns(data.names(), settings.normal_scope, selected_y, view.x_label);
    // The selection may name columns this Dataset does not have. They must go here, because the
    // result of data.find is dereferenced below without a check.
    std::erase_if(names, [&](const std::string& n) { return !data.index_of(n); });
    if (names.empty()) return note_only(t.tr("table_note_normal_no_columns"));
    if (view.empty())
        return note_only(t.tr("table_note_normal_no_data_range", {{"range", range_text(t, view.range_text)}}));

    // Raised to at least 1 here as well as in the sampling, so that the note reports the numbers
    // that were really used.
    const int points = std::max(settings.points, 1);
    const int step = std::max(settings.step, 1);
    RowSample sample = build_sample_indices(view.timeline, view.size(), points, step, view.mode, view.x_label);
    if (sample.positions.empty()) return note_only(t.tr("table_note_normal_no_points"));

    std::vector<std::size_t> source_rows;
    std::vector<std::int64_t> row_numbers;
    source_rows.reserve(sample.positions.size());
    row_numbers.reserve(sample.positions.size());
    for (std::size_t p : sample.positions) {
        // `p` counts rows of the view, while take needs rows of the Dataset: if view.rows is {40,
        // 41, 42}, position 2 means row 42. Both lists grow together, so the row number stays
        // beside its data.
        source_rows.push_back(view.rows[p]);
        row_numbers.push_back(view.row_numbers[p]);
    }
    std::vector<Column> columns;
    columns.reserve(names.size() + 1);
    // The number column goes first, which the fixed width for column 0 below relies on.
    columns.push_back(Column::integers(std::string(ROW_NUMBER_HEADING), std::move(row_numbers)));
    for (auto& n : names) columns.push_back(data.find(n)->take(source_rows));

    TableModel m;
    m.sample_mode = sample.mode;
    m.headings.reserve(columns.size());
    for (auto& c : columns) m.headings.push_back(c.name());
    // Every row is sized to the full column count, so cells can be set by index.
    m.rows.assign(source_rows.size(), std::vector<std::string>(columns.size()));
    for (std::size_t r = 0; r < source_rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) m.rows[r][c] = format_cell(columns[c], r);
    // The columns are moved away here, so headings and cell texts have to be taken from them
    // before this line.
    m.table = Dataset(std::move(columns));

    m.widths = estimate_column_widths(m.headings, m.rows, 65, 260);
    // Decided by heading text, not position: a data column that is itself named "#" is
    // right-aligned too.
    for (auto& h : m.headings) m.alignments.push_back(h == ROW_NUMBER_HEADING ? CellAlign::Right : CellAlign::Left);

    // An X label without a column of its own, as the combined date and time can be, is reported as
    // "#" in the note.
    const bool x_shown = std::find(m.headings.begin(), m.headings.end(), view.x_label) != m.headings.end();
    // "shown" counts the sampled rows, "total" the rows of the active view before sampling.
    m.note = t.tr("table_note_normal_fmt",
                  {{"scope", t.tr(table_scope_key(settings.normal_scope))},
                   {"x", x_shown ? view.x_label : std::string(ROW_NUMBER_HEADING)},
                   {"shown", std::to_string(m.rows.size())},
                   {"point_count", std::to_string(points)},
                   {"step", std::to_string(step)},
                   {"mode", sample_mode_label(sample.mode, t)},
                   {"range", range_text(t, view.range_text)},
                   {"total", count_text(std::int64_t(view.size()))}});
    return m;
}

} // namespace veltaro
