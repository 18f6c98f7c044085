#pragma once
// The text of a Y list entry.
#include <string>
#include <string_view>

namespace veltaro {

// Y_LIST_PAD_PREFIX followed by the name.
std::string format_y_list_entry(std::string_view column_name);

} // namespace veltaro
