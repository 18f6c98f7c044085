#pragma once
// The Y list's selection rules: what stays selected when the list is rebuilt,
// the two columns chosen after a load, and the preview text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/Translator.h"

namespace veltaro {

// Whether a column is one of the auxiliary time columns that the defaults skip:
// "time_s", "time_ms", "time_rel", "sampleindex", "time_from_start_s",
// "time_from_start_ms" or any name beginning with "time_" (trimmed, any case).
bool is_auxiliary_time_column_name(std::string_view name);

// The first two listed names that are not auxiliary time columns; when every
// listed name is one, the first two listed names.
std::vector<std::string> default_y_columns(const std::vector<std::string>& listed);

// The positions in `listed` whose names were selected before the list was
// rebuilt, ascending. A selected column the filter removed is not among them.
std::vector<std::size_t> carried_selection(const std::vector<std::string>& previously_selected,
                                           const std::vector<std::string>& listed);

// The selection after a load: the carried-over names plus the defaults, ascending.
std::vector<std::size_t> selection_after_load(const std::vector<std::string>& previously_selected,
                                              const std::vector<std::string>& listed);

// The names at the selected positions, in list order.
std::vector<std::string> selected_names(const std::vector<std::string>& listed,
                                        const std::vector<std::size_t>& selected);

// The selected names joined by ", ", or the text of `preview_no_y`.
std::string selected_preview_text(const Translator& t, const std::vector<std::string>& selected);

} // namespace veltaro
