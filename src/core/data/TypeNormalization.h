#pragma once
#include "core/data/Dataset.h"

namespace veltaro {

// Turns text columns that hold numbers into numeric columns, reading "." or ","
// as the decimal separator, whichever reading converts more cells (at least 80 %
// of all rows, ties to the direct reading). Other columns pass through untouched.
Dataset normalize_types(const Dataset& input);

// The normalization of one text column; nullopt when it stays text.
std::optional<Column> normalized_column(const Column& text_column);

} // namespace veltaro
