#pragma once
// Bounds that keep a hostile or broken workbook from exhausting memory or time.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/data/TableLimits.h"

namespace veltaro {

struct WorkbookLimits {
    // Parts that are streamed (sheets, the shared strings table): their size
    // bounds the time spent, the cell limit bounds the memory.
    std::uint64_t max_streamed_part_bytes = 2ULL << 30;
    // Parts that are read whole into memory (workbook, relationships, styles).
    std::uint64_t max_small_part_bytes = 64ULL << 20;
    // Cells of one sheet, counted over its used area (rows x columns).
    std::uint64_t max_sheet_cells = MAX_TABLE_CELLS;
};

// A limit was exceeded: the whole workbook is given up, no further sheet is read.
class WorkbookLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace veltaro
