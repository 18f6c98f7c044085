#pragma once
// Bounds every reader applies, so that a small hostile file cannot make a
// table (or a single text) that exhausts memory before anything is shown.
#include <cstddef>
#include <cstdint>

namespace veltaro {

// Cells of one table, counted as rows x columns: a reader refuses a file whose
// table would hold more before it allocates the columns.
inline constexpr std::uint64_t MAX_TABLE_CELLS = 50'000'000;

// Cells a table read from a text file of `file_bytes` bytes may hold: the
// limit above, or one cell per byte of the file when that is more. A full
// record takes at least a byte per field, so real files stay far below it
// (10 million rows of 11 measurements: 110 million cells from 780 MB), while
// a file whose short records or overlong header make many times more cells
// than it has bytes is refused before it takes gigabytes.
inline constexpr std::uint64_t max_text_table_cells(std::uint64_t file_bytes) {
    return file_bytes > MAX_TABLE_CELLS ? file_bytes : MAX_TABLE_CELLS;
}

// Bytes of one field or column name. No real column name or value comes near
// it; a file that holds one is refused instead of being carried as one huge text.
inline constexpr std::size_t MAX_FIELD_BYTES = std::size_t(1) << 20;

} // namespace veltaro
