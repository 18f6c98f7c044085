#pragma once
// Which columns the Y list offers under the search text and the numeric-only switch.
#include <string>
#include <string_view>
#include <vector>

#include "core/data/Dataset.h"

namespace veltaro {

// The names of the listed columns, in column order. A column is passed over
// when `numeric_only` is on and it is not numeric, or when the search text,
// trimmed and lower-cased (lower_text), is not empty and not contained in the
// lower-cased name.
std::vector<std::string> filter_y_columns(const Dataset& data, std::string_view search_text, bool numeric_only);

} // namespace veltaro
