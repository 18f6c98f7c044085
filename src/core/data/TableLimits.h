#pragma once
// Bounds every reader applies, so that a small hostile file cannot make a
// table (or a single text) that exhausts memory before anything is shown.
#include <cstddef>
#include <cstdint>

namespace veltaro {

// Cells of one table, counted as rows x columns: a reader refuses a file whose
// table would hold more before it allocates the columns.
inline constexpr std::uint64_t MAX_TABLE_CELLS = 50'000'000;

// Bytes of one field or column name. No real column name or value comes near
// it; a file that holds one is refused instead of being carried as one huge text.
inline constexpr std::size_t MAX_FIELD_BYTES = std::size_t(1) << 20;

} // namespace veltaro
