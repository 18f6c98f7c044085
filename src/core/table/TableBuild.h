#pragma once
// The one way to build the table tab's content, for the window and the CLI alike.
#include <optional>
#include <string>
#include <vector>

#include "core/i18n/Translator.h"
#include "core/table/TableModel.h"
#include "core/table/TableSettings.h"
#include "core/timeline/ActiveView.h"

namespace veltaro {

// The normal or the transposed view of `view` (with the chart's zoom applied),
// as the settings' mode text says. `selected_y` are the names selected in the
// Y list, in list order. A view without a Dataset (nothing loaded) gives an
// empty model without a note: the tab then stays as it is.
TableModel build_table(const ActiveView& view, const TableSettings& settings,
                       const std::vector<std::string>& selected_y, const Translator& t);

// build_table for the active view under the chart's zoom as try_active_view
// gives it: the invalid-range note of the mode when there is none.
TableModel build_table(const std::optional<ActiveView>& zoomed, const TableSettings& settings,
                       const std::vector<std::string>& selected_y, const Translator& t);

// The content when the active view could not be computed (a zoom limit that
// cannot be written as a date-time): the invalid-range note of the mode.
TableModel invalid_range_table(const TableSettings& settings, const Translator& t);

} // namespace veltaro
