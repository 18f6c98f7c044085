/*
 * Puts a fixed prefix before a copy of the column name.
 */
#include "core/ylist/YListEntry.h"

#include "core/Constants.h"

namespace veltaro {

std::string format_y_list_entry(std::string_view column_name) {
    return std::string(Y_LIST_PAD_PREFIX) + std::string(column_name);
}

} // namespace veltaro
