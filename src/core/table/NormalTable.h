#pragma once
// The normal table view: the sampled rows of the active view, one table row
// per data row, led by a "#" column of row numbers.
#include <string>
#include <string_view>
#include <vector>

#include "core/i18n/Translator.h"
#include "core/table/TableModel.h"
#include "core/table/TableSettings.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

// The data columns of the normal view in display order: the scope's columns
// (the selected Y columns for the plot scope, all columns when none is selected
// or for any other scope), led by the timeline's own columns when the scope
// leaves them out. `source_columns` are the names of the view's table.
std::vector<std::string> get_normal_view_columns(const std::vector<std::string>& source_columns,
                                                 TableScope scope, const std::vector<std::string>& selected_y,
                                                 std::string_view x_label);

// Builds the normal view of a view over a loaded Dataset.
TableModel populate_normal_table(const ActiveView& view, const TableSettings& settings,
                                 const std::vector<std::string>& selected_y, const Translator& t);

} // namespace veltaro
