// veltaro-cli overview: the data overview the chart tab shows after opening a file.
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/TimelineJson.h"
#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/overview/InfoPanelText.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/PlotNumbers.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"

namespace veltaro::cli {

namespace {

struct OverviewArgs {
    std::string lang = "de";
    std::optional<std::string> x_label;
    std::vector<std::string> y_names;
    std::optional<std::string> range;
    std::string file;
};

OverviewArgs parse_args(const std::vector<std::string>& args) {
    OverviewArgs out;
    bool have_file = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--lang") out.lang = option_value(args, i);
        else if (a == "--x") out.x_label = option_value(args, i);
        else if (a == "--y") out.y_names.push_back(option_value(args, i));
        else if (a == "--range") out.range = option_value(args, i);
        else if (a.starts_with("--")) throw UsageError{"unknown option " + a};
        else if (have_file) throw UsageError{"one FILE only"};
        else { out.file = a; have_file = true; }
    }
    if (!have_file) throw UsageError{"FILE is missing"};
    return out;
}

// One zoom limit in plot units: a number, or an ISO date-time on a date-time axis.
std::optional<double> plot_limit(std::string_view text, bool datetime_axis) {
    if (datetime_axis) {
        auto us = parse_datetime(text);
        return us ? std::optional<double>(to_day_number(*us)) : std::nullopt;
    }
    auto n = parse_number(text);
    return n ? std::optional<double>(n->value) : std::nullopt;
}

// LEFT:RIGHT; date-times hold colons themselves, so the split is the first
// colon that leaves two readable limits.
XLimits parse_range(const std::string& text, bool datetime_axis) {
    for (std::size_t p = text.find(':'); p != std::string::npos; p = text.find(':', p + 1)) {
        auto left = plot_limit(std::string_view(text).substr(0, p), datetime_axis);
        auto right = plot_limit(std::string_view(text).substr(p + 1), datetime_axis);
        if (left && right) return XLimits{*left, *right};
    }
    throw VeltaroError("--range " + text + ": expected LEFT:RIGHT as " +
                       (datetime_axis ? "date-times on this date-time axis" : "numbers"));
}

int run(const std::vector<std::string>& raw) {
    OverviewArgs args = parse_args(raw);
    Translator tr = translator_for(args.lang);
    LoadedFile loaded = DataFileLoader::load_file(args.file, tr);
    auto data = std::make_shared<const Dataset>(std::move(loaded.data));
    TimelineCandidates candidates = prepare_timeline_candidates(*data);

    std::string x = args.x_label.value_or(preselected_timeline(candidates));
    if (!candidates.find(x)) throw VeltaroError("no time line \"" + x + "\" in " + args.file);

    std::vector<std::string> listed = filter_y_columns(*data, "", true);
    std::vector<std::string> selected;
    if (args.y_names.empty()) {
        selected = fresh_load_y_columns(*data);
    } else {
        for (auto& name : args.y_names)
            if (std::find(listed.begin(), listed.end(), name) == listed.end())
                throw VeltaroError("no numeric column \"" + name + "\" in the Y list");
        selected = selected_names(listed, carried_selection(args.y_names, listed));
    }

    // The chart after the load: every selected numeric column drawn over all rows, all shown.
    ActiveView drawn = get_active_view(data, candidates, x);
    std::size_t curves = drawn.empty() ? 0 : selected.size();
    std::vector<double> shared_x = series_to_plot_numbers(drawn.timeline, drawn.mode);
    ChartZoom zoom;
    zoom.last_plot_x_label = drawn.x_label;
    zoom.chart_drawn = curves > 0;
    if (args.range) {
        XLimits limits = parse_range(*args.range, drawn.mode == "datetime");
        zoom.bounds = get_plot_zoom_bounds(curves > 0, finite_extent(shared_x), limits);
    }

    OverviewInput in;
    in.file_path = args.file;
    in.data = data;
    in.meta = &loaded.meta;
    in.candidates = &candidates;
    in.x_combo_text = x;
    in.selected_y = selected;
    in.visible_curves = curves;
    in.zoom = zoom;
    in.tr = &tr;
    std::cout << info_panel_text(in) << "\n";
    return 0;
}

int overview_command(const std::vector<std::string>& raw) {
    try {
        return run(raw);
    } catch (const VeltaroError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

const CommandRegistrar registrar("overview", "overview [--lang L] [--x LABEL] [--y NAME]... [--range LEFT:RIGHT] FILE",
                                 overview_command);

} // namespace

} // namespace veltaro::cli
