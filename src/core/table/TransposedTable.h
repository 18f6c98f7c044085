#pragma once
// The transposed table view: one row per measured quantity, one column per
// sampled time point, headed by that point's time.
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/Translator.h"
#include "core/table/TableModel.h"
#include "core/table/TableSettings.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

inline constexpr std::string_view QUANTITY_HEADING = "Messgröße";
inline constexpr std::string_view QUANTITY_PREFIX = "▶ ";

// The quantities the transposed scope asks for, in order: the selected Y
// columns (every numeric column when none is selected), every numeric column,
// or every column.
std::vector<std::string> get_transposed_base_columns(const Dataset& data, TableScope scope,
                                                     const std::vector<std::string>& selected_y);

// The header of the sampled point at `row` of the timeline, `place` (0-based)
// among the sampled points: "t<place + 1>" for a missing value, "%d.%m %H:%M:%S"
// for a date-time, the text form otherwise.
std::string format_time_header(const Column& timeline, std::size_t row, std::size_t place);

// Builds the transposed view of a view over a loaded Dataset.
TableModel populate_transposed_table(const ActiveView& view, const TableSettings& settings,
                                     const std::vector<std::string>& selected_y, const Translator& t);

} // namespace veltaro
