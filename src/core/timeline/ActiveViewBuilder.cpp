/*
 * Decides how an X column reads, as date-times, numbers or row positions, and selects a view's
 * rows by it. A build first gets the reading, kept or new, then fills the row positions from the
 * zoom or the full range, and derives the time line and row numbers from those positions. Plot
 * numbers join the kept reading at the first zoom that narrows the rows. A recycled view lends its
 * two vectors to the next build. The free functions use a fresh builder per call and so keep
 * nothing between calls.
 */
#include "core/timeline/ActiveViewBuilder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <numeric>

#include "core/HugePages.h"
#include "core/data/TextCase.h"
#include "core/timeline/PlotNumbers.h"
#include "core/timeline/RangeValueError.h"

namespace veltaro {

bool is_numeric_time_axis_name(std::string_view x_label) {
    static constexpr std::array<std::string_view, 7> known = {"time_s",    "zeit_s",     "time_ms",   "zeit_ms",
                                                              "elapsed_s", "elapsed_ms", "time_rel_s"};
    std::string n = folded_name(x_label);
    if (n.empty()) return false;
    // One matching prefix or suffix is enough: "pump_ms" counts by its ending, while "timer" does
    // not, because the prefix includes the underscore.
    return std::find(known.begin(), known.end(), n) != known.end() || n.starts_with("time_") ||
           n.starts_with("elapsed_") || n.ends_with("_s") || n.ends_with("_ms");
}

namespace {

// Positions start at 0, so three rows give 0, 1, 2; the row numbers of a view are made separately
// and start from the labels.
std::shared_ptr<const Column> row_positions(std::size_t n, bool as_floats) {
    if (as_floats) {
        std::vector<double> v(n);
        std::iota(v.begin(), v.end(), 0.0);
        return std::make_shared<const Column>(Column::floats(std::string(INDEX_X_LABEL), std::move(v)));
    }
    std::vector<std::int64_t> v(n);
    std::iota(v.begin(), v.end(), std::int64_t(0));
    return std::make_shared<const Column>(Column::integers(std::string(INDEX_X_LABEL), std::move(v)));
}

// The X values of every row and how they read.
struct ReadX {
    std::shared_ptr<const Column> values;
    std::string mode;
    std::string x_label;
};

ReadX read_x(std::size_t n, const TimelineCandidate* chosen, std::string label) {
    std::shared_ptr<const Column> base;
    if (chosen) {
        base = chosen->values;
    } else {
        // Whole-number positions pass the numeric test below, so a missing candidate gives mode
        // "numeric" under the index label. Mode "index" comes only from the last return.
        base = row_positions(n, false);
        label = std::string(INDEX_X_LABEL);
    }
    if (base->is_datetime()) return {base, "datetime", label};
    // Numbers read as numbers as they stand, whether the label marks elapsed
    // time or not; the date-time reading is only tried on values that are not numbers.
    if (base->is_numeric()) return {base, "numeric", label};
    if (std::optional<Column> as_datetimes = datetime_coercion_reaching(*base, 0.8))
        return {std::make_shared<const Column>(std::move(*as_datetimes)), "datetime", label};
    // Neither date-times nor numbers: the column's own values and its label are both given up, so
    // the view does not show row positions under the name of the chosen column.
    return {row_positions(n, true), "index", std::string(INDEX_X_LABEL)};
}

// Whether two weak references name the same object (or both none), alive or not.
template <class T>
bool same_owner(const std::weak_ptr<T>& a, const std::weak_ptr<T>& b) {
    // Compares ownership, not addresses, and so also works on expired references. The weak
    // reference holds on to its control block, so a new column placed at a freed one's address is
    // not mistaken for it.
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

// The reference points into kept_ and holds until a later call replaces the reading. The build
// writes the plot numbers through it, which is how they last to the next zoom.
ActiveViewBuilder::Reading& ActiveViewBuilder::reading(const std::shared_ptr<const Dataset>& data,
                                                       const TimelineCandidates& candidates,
                                                       std::string_view x_combo_text) {
    const std::size_t n = data->row_count();
    std::string label = x_combo_text.empty() ? std::string(INDEX_X_LABEL) : std::string(x_combo_text);
    const TimelineCandidate* chosen = candidates.find(label);
    // A candidate of another length could not be paired row by row with the data, so it is treated
    // as if none had been chosen.
    const bool chosen_fits = chosen && chosen->values && chosen->values->size() == n;
    if (!chosen_fits) chosen = nullptr;
    std::weak_ptr<const Column> candidate;
    // Stays empty without a candidate; two empty references count as the same owner, so row-number
    // readings are reused too.
    if (chosen) candidate = chosen->values;

    // The X depends on the candidate's values and the row count alone, so a
    // Dataset that only gained a column keeps the reading.
    const bool kept_matches = kept_ && kept_->rows == n && same_owner(kept_->candidate, candidate) &&
                              kept_->combo_text == x_combo_text;
    if (kept_matches) return *kept_;
    ReadX x = read_x(n, chosen, std::move(label));
    // The ascending flag means nothing until the plot numbers are filled; a new reading starts
    // with neither.
    kept_ = Reading{n, candidate, std::string(x_combo_text), std::move(x.values), std::move(x.mode),
                    std::move(x.x_label), std::nullopt, false};
    return *kept_;
}

ActiveView ActiveViewBuilder::build(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                    std::string_view x_combo_text, const ChartZoom* zoom) {
    ActiveView view;
    if (!data) {
        // The time line needs a column of length 0 to match the empty rows; mode, label and range
        // text keep their defaults.
        view.timeline = Column::floats(std::string(INDEX_X_LABEL), {});
        return view;
    }
    Reading& x = reading(data, candidates, x_combo_text);
    // The spare vectors may still hold an earlier view's entries. Only their storage is of use,
    // and both are written anew below.
    view.rows = std::move(spare_rows_);
    view.row_numbers = std::move(spare_row_numbers_);
    assert(x.values && x.values->size() == data->row_count());
    if (zoom && zoom_narrows(*zoom, x.x_label)) {
        view.range_text = range_description(*zoom->bounds, x.mode == "datetime");
        // Done once per reading: further zooms on the same X go straight to selecting rows. The
        // order test belongs to these numbers and is stored with them.
        if (!x.plot_numbers) {
            x.plot_numbers = series_to_plot_numbers(*x.values, x.mode);
            x.ascending = is_ascending_finite(*x.plot_numbers);
        }
        rows_within(*x.plot_numbers, x.ascending, *zoom->bounds, view.rows);
    } else {
        resize_huge_paged(view.rows, data->row_count());
        std::iota(view.rows.begin(), view.rows.end(), std::size_t(0));
        view.range_text = std::string(FULL_RANGE_TOKEN);
    }
    // The rows ascend; without a gap they are one stretch, copied whole (a
    // zoom on an ascending X and the full range always are).
    const std::size_t k = view.rows.size();
    // Relies on ascending rows without duplicates. Rows 4, 5, 6 span 6 - 4 + 1 = 3 = k and are
    // sliced; rows 4, 6, 7 span 4 and are taken one by one. The test for k == 0 comes first
    // because an empty vector has no front or back.
    const bool one_stretch = k == 0 || view.rows.back() - view.rows.front() + 1 == k;
    view.timeline = one_stretch ? x.values->slice(k ? view.rows.front() : 0, k) : x.values->take(view.rows);
    const auto& labels = data->labels();
    resize_huge_paged(view.row_numbers, k);
    // Numbers follow the source labels, not the position in the view: rows labelled 10 and 11 show
    // as 11 and 12.
    for (std::size_t i = 0; i < k; ++i) view.row_numbers[i] = labels[view.rows[i]] + 1;
    view.x_values = x.values;
    view.mode = x.mode;
    view.x_label = x.x_label;
    // Moved last, since the steps above still read through data.
    view.source = std::move(data);
    return view;
}

// Leaves the spent view without its rows, so it must not be read afterwards. A second call before
// the next build replaces the storage kept by the first.
void ActiveViewBuilder::recycle(ActiveView&& spent) {
    spare_rows_ = std::move(spent.rows);
    spare_row_numbers_ = std::move(spent.row_numbers);
}

std::optional<ActiveView> ActiveViewBuilder::try_build(std::shared_ptr<const Dataset> data,
                                                       const TimelineCandidates& candidates,
                                                       std::string_view x_combo_text, const ChartZoom* zoom) {
    try {
        return build(std::move(data), candidates, x_combo_text, zoom);
    } catch (const RangeValueError&) {
        // Only the unwritable range becomes an empty result; other exceptions pass through. The
        // kept reading does not depend on the zoom, so the next attempt can still use it.
        return std::nullopt;
    }
}

ActiveView get_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                           std::string_view x_combo_text, const ChartZoom* zoom) {
    // The view may outlive this temporary builder: it owns its row vectors and shares the columns.
    return ActiveViewBuilder().build(std::move(data), candidates, x_combo_text, zoom);
}

std::optional<ActiveView> try_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                          std::string_view x_combo_text, const ChartZoom* zoom) {
    return ActiveViewBuilder().try_build(std::move(data), candidates, x_combo_text, zoom);
}

std::string refreshed_range_description(const std::optional<ActiveView>& zoomed) {
    return zoomed ? zoomed->range_text : std::string(FULL_RANGE_TOKEN);
}

// Null data gives the full-range token as well, through the default text of the empty view.
std::string refreshed_range_description(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                        std::string_view x_combo_text, const ChartZoom& zoom) {
    // A zoom past the writable calendar falls back to the full range; any other
    // failure is a fault and is not hidden.
    return refreshed_range_description(try_active_view(std::move(data), candidates, x_combo_text, &zoom));
}

} // namespace veltaro
