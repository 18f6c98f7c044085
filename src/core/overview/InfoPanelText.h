#pragma once
// The data overview under the chart: facts about the loaded file and the current view.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"
#include "core/timeline/Zoom.h"

namespace veltaro {

// Everything the overview reads, as the window holds it.
struct OverviewInput {
    std::string file_path;                    // current_file
    std::shared_ptr<const Dataset> data;      // the current Dataset; must be set
    const FileMeta* meta = nullptr;           // null reads as a record without entries
    const TimelineCandidates* candidates = nullptr;
    std::string x_combo_text;                 // the X axis chosen now
    std::vector<std::string> selected_y;      // in list order
    std::size_t visible_curves = 0;           // drawn curves that are shown
    ChartZoom zoom;                           // the chart's zoom for the active view
    bool imported_from_history = false;
    const Translator* tr = nullptr;           // must be set
};

// The whole text: 21 lines "<label>:\t<value>", then the selected Y columns,
// the first numeric columns and the time line options, each after an empty line
// under its heading. Lines are joined by "\n", with none after the last.
std::string info_panel_text(const OverviewInput& in);

// What precedes the tab on each of the 21 label lines, in line order, then on
// the line of the user's import settings (shown only when there are some), in
// the language of `t`: a panel that puts its tab stop past the widest of them
// lines all values up.
std::vector<std::string> info_panel_labels(const Translator& t);

// The same text with the active view given: `active` is the view of in.data
// under in.zoom as try_active_view gives it (none when a zoom limit cannot be
// written), so a caller that holds it already does not build it again; in.zoom
// is not read.
std::string info_panel_text(const OverviewInput& in, const std::optional<ActiveView>& active);

} // namespace veltaro
