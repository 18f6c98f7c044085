/*
 * Estimates widths from character counts alone, without asking a font. estimate_column_widths does
 * the arithmetic, and fit_column_widths applies it to a shown table with limits that depend on the
 * table mode, adding an alignment to each width.
 */
#include "core/table/ColumnWidths.h"

#include <algorithm>

#include "core/table/TableModes.h"

namespace veltaro {

namespace {

constexpr std::size_t MEASURED_ROWS = 100;
constexpr int PIXELS_PER_CHARACTER = 8;
constexpr int PADDING = 18;
constexpr int MIN_WIDTH = 90;

// Characters, not bytes: a UTF-8 continuation byte starts no character.
std::size_t characters(std::string_view s) {
    // Continuation bytes have the bits 10xxxxxx, so masking with 0xC0 leaves 0x80. A two-byte "ä"
    // counts once.
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

std::vector<int> estimate_column_widths(const std::vector<std::string>& headings,
                                        const std::vector<std::vector<std::string>>& rows, int first_col_width,
                                        int max_width) {
    std::vector<int> widths(headings.size(), 0);
    const std::size_t measured = std::min(rows.size(), MEASURED_ROWS);
    for (std::size_t c = 0; c < headings.size(); ++c) {
        if (c == 0) { widths[c] = first_col_width; continue; }
        std::size_t longest = characters(headings[c]);
        // Rows may be shorter than the heading list; a missing cell does not count.
        for (std::size_t r = 0; r < measured; ++r)
            if (c < rows[r].size()) longest = std::max(longest, characters(rows[r][c]));
        // The cap on the length keeps the product within int: 2^20 * 8 + 18 = 8388626.
        const int formula = int(std::min<std::size_t>(longest, 1u << 20)) * PIXELS_PER_CHARACTER + PADDING;
        // 12 characters give 114, 5 give 58 and so 90, 50 give 418 and so max_width if that is
        // smaller. The upper limit is applied last and wins even over MIN_WIDTH.
        widths[c] = std::min(std::max(formula, MIN_WIDTH), max_width);
    }
    return widths;
}

std::vector<ColumnFit> fit_column_widths(const TableModel& model, TableMode mode) {
    if (!model.has_table() || model.table->row_count() == 0 || model.headings.empty()) return {};
    const bool transposed = mode == TableMode::Transposed;
    const bool normal = !transposed;
    const std::vector<int> estimate =
        estimate_column_widths(model.headings, model.rows, transposed ? 220 : 65, normal ? 320 : 180);
    std::vector<ColumnFit> out(model.headings.size());
    for (std::size_t c = 0; c < out.size(); ++c) {
        if (c == 0 && transposed) {
            out[c] = {std::max(220, estimate[c]), CellAlign::Left};
        } else if (c == 0 && normal) {
            out[c] = {std::max(65, estimate[c]), CellAlign::Right};
        } else {
            // Columns beyond the end of the model's alignments fall back to left.
            out[c] = {estimate[c], c < model.alignments.size() ? model.alignments[c] : CellAlign::Left};
        }
    }
    return out;
}

} // namespace veltaro
