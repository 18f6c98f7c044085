#pragma once
// The text of a Y list entry and the column name read back from it.
#include <string>
#include <string_view>

namespace veltaro {

// Y_LIST_PAD_PREFIX followed by the name.
std::string format_y_list_entry(std::string_view column_name);
// The text without one leading Y_LIST_PAD_PREFIX; any other text is the name itself.
std::string parse_y_list_entry(std::string_view entry_text);

} // namespace veltaro
