/*
 * Formatting adds one pad prefix and parsing strips at most one, so a name that itself starts with
 * the prefix survives the round trip.
 */
#include "core/ylist/YListEntry.h"

#include "core/Constants.h"

namespace veltaro {

std::string format_y_list_entry(std::string_view column_name) {
    return std::string(Y_LIST_PAD_PREFIX) + std::string(column_name);
}

std::string parse_y_list_entry(std::string_view entry_text) {
    if (entry_text.starts_with(Y_LIST_PAD_PREFIX)) entry_text.remove_prefix(Y_LIST_PAD_PREFIX.size());
    return std::string(entry_text);
}

} // namespace veltaro
