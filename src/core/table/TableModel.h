#pragma once
// What the table tab shows: a note, and (unless the note replaces it) the
// columns with their widths and alignment, the rows of cell texts and the raw
// table behind them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/Dataset.h"

namespace veltaro {

enum class CellAlign : std::uint8_t { Left, Right };

struct TableModel {
    // The one-line summary beside the controls; every failure or empty result
    // is a note without a table.
    std::string note;
    // Headings in display order. Columns are told apart by position: two
    // sampled points may carry the same time header, and a data column may be
    // called "#" like the row numbers.
    std::vector<std::string> headings;
    std::vector<int> widths;
    std::vector<CellAlign> alignments;
    // One text per column in every row, rows in sampled order.
    std::vector<std::vector<std::string>> rows;
    // The raw values behind the cells (not their texts), columns as the
    // headings, rows in sampled order: what the table export writes, whatever
    // order the screen shows. Absent when no table is shown.
    std::optional<Dataset> table;
    // How the step was measured: "datetime" (seconds) or another sampling mode (rows).
    std::string sample_mode;

    bool has_table() const { return table.has_value(); }
};

} // namespace veltaro

namespace veltaro {

// A note in place of the table: every failure and every empty result of a
// table view ends this way, never in a message box.
inline TableModel note_only(std::string note) {
    TableModel m;
    m.note = std::move(note);
    return m;
}

} // namespace veltaro
