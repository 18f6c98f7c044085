#pragma once
// A view without its data, as users keep and share it: the X choice, the
// panes with their channels and axis sides, the XY view, the derived channels
// it draws, how comparison runs are aligned and whether the measurement
// cursors are on. Applied to a file, it says which of its names the file lacks.
#include <optional>
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/chart/ChartModel.h"
#include "core/chart/RunAlignment.h"

namespace veltaro {

// How one comparison run was laid onto X, by the run's label: the run itself
// is a file and stays out of the layout.
struct RunLayout {
    std::string run;
    RunAlignment alignment;

    bool operator==(const RunLayout&) const = default;
};

struct Layout {
    // A time line's label; empty: whatever a load preselects.
    std::string x;
    // The panes' curve slots (channel names and axis sides) and the XY view.
    ChartModel chart;
    // The derived channels the view draws, in the order they are computed.
    std::vector<ChannelDefinition> channels;
    // How comparison runs are laid onto X: each run named in `runs` as it
    // says, the others as `alignment` says; none: each run takes its default.
    std::optional<RunAlignment> alignment;
    std::vector<RunLayout> runs;
    bool cursors = false;

    bool operator==(const Layout&) const = default;
};

// The definitions among `definitions` that `chart` draws (a slot's or the XY
// view's name), with every earlier definition they read, in their order.
std::vector<ChannelDefinition> channels_drawn(const ChartModel& chart,
                                              const std::vector<ChannelDefinition>& definitions);

// The alignment `layout` gives the run labelled `label`: that run's own entry,
// else the one for every run; none: the run keeps the alignment it has.
std::optional<RunAlignment> alignment_for_run(const Layout& layout, const std::string& label);
// The runs `layout` aligns by name that are not among `open` (labels), in its order.
std::vector<std::string> runs_not_open(const Layout& layout, const std::vector<std::string>& open);

// A layout as one file can take it.
struct LayoutFit {
    // The X to choose; none when the layout names none or the file lacks it.
    std::optional<std::string> x;
    bool x_missing = false;
    // The layout's panes holding only the slots the file has (a pane left
    // empty goes, pane 0 stays), and the XY view when the file has its columns.
    ChartModel chart;
    // Their channels in pane order: what the Y list selects.
    std::vector<std::string> selected;
    // Every channel name the file lacks, once each, in the layout's order
    // (the panes', then the XY view's); the X label is in x_missing.
    std::vector<std::string> missing;
};

// Fits `layout` to a file whose time lines are `x_labels` and whose columns
// (its derived channels included) are `names`. Nothing the layout names is
// left out without being listed.
LayoutFit fit_layout(const Layout& layout, const std::vector<std::string>& x_labels,
                     const std::vector<std::string>& names);

} // namespace veltaro
