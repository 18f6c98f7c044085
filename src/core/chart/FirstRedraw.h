#pragma once
// What the window shows of a freshly read Dataset before anyone touches it:
// the chosen X axis, the Y list with its selection and the first redraw's view
// and plan. Computing it is most of the cost of showing a large file, so it is
// prepared where the file was read, off the window's thread, from the state
// the Y list had when the load began.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chart/ChartPlan.h"
#include "core/data/Dataset.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"

namespace veltaro {

// The Y list as the user left it: what a load carries over.
struct YListState {
    std::string search_text;
    bool numeric_only = true;
    std::vector<std::string> selected;  // in list order

    bool operator==(const YListState&) const = default;
};

struct FirstRedraw {
    // What it was prepared from; it holds for this Dataset and this state only.
    std::shared_ptr<const Dataset> data;
    YListState state;
    // The X axis chosen after the load (preselected_timeline).
    std::string x_label;
    // The Y list under the state's filter and the positions selected after the load.
    std::vector<std::string> listed;
    std::vector<std::size_t> selected_rows;
    // The selected names, in list order: what the redraw draws.
    std::vector<std::string> selected;
    // The redraw of `x_label` without a zoom, and its plan for `selected`.
    ActiveView view;
    ChartPlan plan;
};

// The first redraw of `data` (non-null) under its `candidates`, the Y list
// starting from `state`: exactly what filling the controls and redrawing would
// compute on the window's thread. Never fails; reads `data` only, so it runs on
// any thread. With `drawn` (a view and its X drawn of the data `data` grew
// from) whose rows come first in the new view (view_grows_from), only the
// later rows' plot numbers are worked out.
struct DrawnX {
    const ActiveView& view;
    const PlotX& x;
};
FirstRedraw prepare_first_redraw(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                 YListState state, const std::optional<DrawnX>& drawn = {});

} // namespace veltaro
