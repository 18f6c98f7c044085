#pragma once
// The one place where the chosen X axis is interpreted: the active view of the
// current Dataset under a time line and, on request, the chart's zoom.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"
#include "core/timeline/Zoom.h"

namespace veltaro {

// Whether a numeric time line of that label counts as elapsed time: one of the
// known names, the prefixes "time_" / "elapsed_" or the suffixes "_s" / "_ms"
// (trimmed, any case). An empty label does not. Row sampling asks it too.
bool is_numeric_time_axis_name(std::string_view x_label);

// Builds active views and keeps the X reading of the last (Dataset, time line,
// combo text) it was asked for: the X values as they read and, once a zoom
// narrows them, their plot numbers. A zoom step then only selects rows (two
// binary searches on an ascending X) instead of reading every X value again.
// The views equal get_active_view's. The reading is matched by the row count,
// the combo text and the identity of the candidate column (immutable), never
// by content: another Dataset over the same candidate (the same data with a
// derived column more) reads the same X. A candidate that is gone never
// matches. One builder serves one thread.
class ActiveViewBuilder {
public:
    // get_active_view, reusing the kept reading where it matches.
    ActiveView build(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                     std::string_view x_combo_text, const ChartZoom* zoom = nullptr);
    // try_active_view, reusing the kept reading where it matches.
    std::optional<ActiveView> try_build(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                        std::string_view x_combo_text, const ChartZoom* zoom = nullptr);
    // Takes back a view that is no longer needed: the next view is written
    // into its row storage, which spares a large view's fresh memory (the
    // page faults of a million-row allocation cost more than filling it).
    void recycle(ActiveView&& spent);

private:
    // The X values of every row and how they read.
    struct Reading {
        std::size_t rows = 0;
        std::weak_ptr<const Column> candidate;  // the chosen candidate's values; empty for none
        std::string combo_text;
        std::shared_ptr<const Column> values;
        std::string mode;
        std::string x_label;
        // series_to_plot_numbers(values, mode) and is_ascending_finite of
        // them, filled on the first zoom that narrows the rows.
        std::optional<std::vector<double>> plot_numbers;
        bool ascending = false;
    };
    Reading& reading(const std::shared_ptr<const Dataset>& data, const TimelineCandidates& candidates,
                     std::string_view x_combo_text);

    std::optional<Reading> kept_;
    std::vector<std::size_t> spare_rows_;
    std::vector<std::int64_t> spare_row_numbers_;
};

// The view of `data` with the X axis `x_combo_text` (the row number when the
// text is empty or names no candidate that fits the rows). Without `zoom` all
// rows are in range; with it the rows inside the zoom. A null `data` gives the
// empty view. Throws RangeValueError when the zoom cannot be written.
// The view shares `data`; it selects rows by position and never copies columns.
ActiveView get_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                           std::string_view x_combo_text, const ChartZoom* zoom = nullptr);

// get_active_view for callers outside the core: none where it would throw a
// RangeValueError (a zoom limit that cannot be written).
std::optional<ActiveView> try_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                          std::string_view x_combo_text, const ChartZoom* zoom = nullptr);

// The active range after a zoom change: the range text of `zoomed` (the view
// under the chart's zoom, as try_active_view gives it), or FULL_RANGE_TOKEN
// when there is none because a zoom limit cannot be written.
std::string refreshed_range_description(const std::optional<ActiveView>& zoomed);

// The same for the view it builds from the state given.
std::string refreshed_range_description(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                        std::string_view x_combo_text, const ChartZoom& zoom);

} // namespace veltaro
