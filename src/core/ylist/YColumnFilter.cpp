/*
 * Walks the dataset's columns once and keeps the names that pass both the numeric test and a
 * case-blind substring search; an empty query lets every name through.
 */
#include "core/ylist/YColumnFilter.h"

#include "core/data/TextCase.h"

namespace veltaro {

std::vector<std::string> filter_y_columns(const Dataset& data, std::string_view search_text, bool numeric_only) {
    std::string query = folded_name(search_text);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < data.column_count(); ++i) {
        const Column& c = data.column(i);
        if (numeric_only && !c.is_numeric()) continue;
        if (!query.empty() && lower_text(c.name()).find(query) == std::string::npos) continue;
        out.push_back(c.name());
    }
    return out;
}

} // namespace veltaro
