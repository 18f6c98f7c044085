#include "core/timeline/ActiveViewBuilder.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "core/data/TextCase.h"
#include "core/timeline/RangeValueError.h"

namespace veltaro {

bool is_numeric_time_axis_name(std::string_view x_label) {
    static constexpr std::array<std::string_view, 7> known = {"time_s",    "zeit_s",     "time_ms",   "zeit_ms",
                                                              "elapsed_s", "elapsed_ms", "time_rel_s"};
    std::string n = folded_name(x_label);
    if (n.empty()) return false;
    return std::find(known.begin(), known.end(), n) != known.end() || n.starts_with("time_") ||
           n.starts_with("elapsed_") || n.ends_with("_s") || n.ends_with("_ms");
}

namespace {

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

ReadX read_x(const Dataset& data, const TimelineCandidates& candidates, std::string_view x_combo_text) {
    std::size_t n = data.row_count();
    std::string label = x_combo_text.empty() ? std::string(INDEX_X_LABEL) : std::string(x_combo_text);
    const TimelineCandidate* chosen = candidates.find(label);
    std::shared_ptr<const Column> base;
    if (chosen && chosen->values && chosen->values->size() == n) {
        base = chosen->values;
    } else {
        base = row_positions(n, false);
        label = std::string(INDEX_X_LABEL);
    }
    if (base->is_datetime()) return {base, "datetime", label};
    // Numbers read as numbers as they stand, whether the label marks elapsed
    // time or not; the date-time reading is only tried on values that are not numbers.
    if (base->is_numeric()) return {base, "numeric", label};
    auto as_datetimes = std::make_shared<const Column>(datetime_coercion(*base));
    if (share_reaches(*as_datetimes, 0.8)) return {as_datetimes, "datetime", label};
    return {row_positions(n, true), "index", std::string(INDEX_X_LABEL)};
}

} // namespace

ActiveView get_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                           std::string_view x_combo_text, const ChartZoom* zoom) {
    ActiveView view;
    if (!data) {
        view.timeline = Column::floats(std::string(INDEX_X_LABEL), {});
        return view;
    }
    ReadX x = read_x(*data, candidates, x_combo_text);
    if (zoom) {
        ZoomMask mask = get_zoom_mask_for_series(*x.values, x.mode, x.x_label, *zoom);
        view.rows = std::move(mask.rows);
        view.range_text = std::move(mask.range_text);
    } else {
        view.rows.resize(data->row_count());
        std::iota(view.rows.begin(), view.rows.end(), std::size_t(0));
        view.range_text = std::string(FULL_RANGE_TOKEN);
    }
    view.timeline = x.values->take(view.rows);
    const auto& labels = data->labels();
    view.row_numbers.reserve(view.rows.size());
    for (std::size_t r : view.rows) view.row_numbers.push_back(labels[r] + 1);
    view.mode = std::move(x.mode);
    view.x_label = std::move(x.x_label);
    view.source = std::move(data);
    return view;
}

std::optional<ActiveView> try_active_view(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                          std::string_view x_combo_text, const ChartZoom* zoom) {
    try {
        return get_active_view(std::move(data), candidates, x_combo_text, zoom);
    } catch (const RangeValueError&) {
        return std::nullopt;
    }
}

std::string refreshed_range_description(std::shared_ptr<const Dataset> data, const TimelineCandidates& candidates,
                                        std::string_view x_combo_text, const ChartZoom& zoom) {
    // A zoom past the writable calendar falls back to the full range; any other
    // failure is a fault and is not hidden.
    std::optional<ActiveView> view = try_active_view(std::move(data), candidates, x_combo_text, &zoom);
    return view ? view->range_text : std::string(FULL_RANGE_TOKEN);
}

} // namespace veltaro
