#include "cli/ChartChoice.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iostream>

#include "cli/ChannelOption.h"
#include "cli/DatasetJson.h"
#include "cli/TimelineJson.h"
#include "cli/Command.h"
#include "cli/ImportOptions.h"
#include "core/chart/ChartFrame.h"
#include "core/chart/ChartPlan.h"
#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/channels/ChannelEvaluation.h"
#include "core/data/Values.h"
#include "core/layout/LayoutFile.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/TimelineCandidates.h"
#include "core/ylist/YColumnFilter.h"
#include "core/ylist/YSelection.h"

namespace veltaro::cli {

namespace {

// One zoom limit in plot units: a number, or an ISO date-time on a date-time axis.
std::optional<double> plot_limit(std::string_view text, bool datetime_axis) {
    // A date-time axis is plotted in day numbers, so the limit is converted to that unit; text
    // that does not read gives nullopt, which lets the caller try another split.
    if (datetime_axis) {
        auto us = parse_datetime(text);
        return us ? std::optional<double>(to_day_number(*us)) : std::nullopt;
    }
    auto n = parse_number(text);
    return n ? std::optional<double>(n->value) : std::nullopt;
}

// LEFT:RIGHT; date-times hold colons themselves, so the split is the first
// colon that leaves two readable limits. The zoom this asks for is one the
// chart could show: finite, forwards, and a single point widened as the chart
// widens one.
XLimits parse_range(const std::string& text, bool datetime_axis) {
    for (std::size_t p = text.find(':'); p != std::string::npos; p = text.find(':', p + 1)) {
        auto left = plot_limit(std::string_view(text).substr(0, p), datetime_axis);
        auto right = plot_limit(std::string_view(text).substr(p + 1), datetime_axis);
        if (!left || !right) continue;
        const bool finite = std::isfinite(*left) && std::isfinite(*right);
        if (!finite) throw VeltaroError("--range " + text + ": LEFT and RIGHT must be finite numbers");
        const bool backwards = *left > *right;
        if (backwards) throw VeltaroError("--range " + text + ": LEFT must not lie beyond RIGHT");
        return home_x_range(XLimits{*left, *right}, datetime_axis);
    }
    throw VeltaroError("--range " + text + ": expected LEFT:RIGHT as " +
                       (datetime_axis ? "date-times on this date-time axis" : "numbers"));
}

} // namespace

bool take_chart_option(const std::vector<std::string>& args, std::size_t& i, ChartOptions& out) {
    const std::string& a = args[i];
    if (take_import_option(args, i, out.import)) return true;
    if (take_channel_option(args, i, out.channels)) return true;
    if (a == "--lang") out.lang = option_value(args, i);
    else if (a == "--x") out.x_label = option_value(args, i);
    else if (a == "--y") out.y_names.push_back(option_value(args, i));
    else if (a == "--range") out.range = option_value(args, i);
    else if (a == "--layout") out.layout = option_value(args, i);
    else return false;
    return true;
}

// Call this only after take_chart_option has declined the argument, otherwise a known option would
// be reported as unknown. A single leading dash still counts as a file name.
void take_file_argument(const std::string& arg, std::optional<std::string>& file) {
    if (arg.starts_with("--")) throw UsageError{"unknown option " + arg};
    if (file) throw UsageError{"one FILE only"};
    file = arg;
}

namespace {

// The X label and the Y selection of the chart after the load: names only.
ChartChoice chosen_names(const Dataset& data, const TimelineCandidates& candidates, const ChartOptions& options,
                         const std::string& file) {
    ChartChoice out;
    out.x = options.x_label.value_or(preselected_timeline(candidates));
    if (!candidates.find(out.x)) throw VeltaroError("no time line \"" + out.x + "\" in " + file);

    std::vector<std::string> listed = filter_y_columns(data, "", true);
    auto check_listed = [&listed](const std::vector<std::string>& names) {
        for (auto& name : names)
            if (std::find(listed.begin(), listed.end(), name) == listed.end())
                throw VeltaroError("no numeric column \"" + name + "\" in the Y list");
    };
    check_listed(options.y_names);
    check_listed(options.also_y);
    if (options.y_names.empty() && options.also_y.empty()) {
        out.selected = fresh_load_y_columns(data);
    } else {
        std::vector<std::string> wanted = options.y_names.empty() ? fresh_load_y_columns(data) : options.y_names;
        wanted.insert(wanted.end(), options.also_y.begin(), options.also_y.end());
        out.selected = selected_names(listed, carried_selection(wanted, listed));
    }
    return out;
}

// The redraw after the load draws over all rows, every curve shown: its
// curves and extent complete `choice`.
void complete_from_redraw(ChartChoice& choice, const ActiveView& drawn, const ChartPlan& plan,
                          const ChartOptions& options) {
    choice.curves = plan.drawn.size();
    if (options.range) choice.visible = parse_range(*options.range, plan.datetime);
    choice.zoom = chart_zoom(drawn.x_label, choice.curves > 0, plan.x.full_xlim, choice.visible);
}

// The data and time line that the chart of `choice` reads, and the columns of
// `also_kept`; the rows and their labels are shared, not copied.
void keep_drawn_only(OpenedFile& opened, const std::vector<std::string>& also_kept) {
    std::vector<std::string> names = opened.chart.selected;
    names.insert(names.end(), also_kept.begin(), also_kept.end());
    opened.data = std::make_shared<const Dataset>(opened.data->only_columns(names));
    const TimelineCandidate* x = opened.candidates.find(opened.chart.x);
    assert(x && "the chosen time line is a candidate");
    TimelineCandidates kept;
    kept.set(x->label, x->values, x->source);
    opened.candidates = std::move(kept);
}

} // namespace

ChartChoice chart_after_load(const std::shared_ptr<const Dataset>& data, const TimelineCandidates& candidates,
                             const ChartOptions& options, const std::string& file) {
    ChartChoice out = chosen_names(*data, candidates, options, file);
    ActiveView drawn = get_active_view(data, candidates, out.x);
    complete_from_redraw(out, drawn, plan_redraw(drawn, out.selected), options);
    return out;
}

namespace {

// The columns of a CSV file that the chart after its load can read, chosen
// from the header before the values are read: those the options name, those
// the time line may be made of or chosen from, and, for the default Y
// columns, every column up to the second that may be one of them. The
// defaults hold when two of those leading columns turn out numeric (see
// holds()); a file where they do not is read again whole.
class ChartColumns {
public:
    ChartColumns(const ChartOptions& options, const std::vector<std::string>& also_kept)
        : options_(options), also_kept_(also_kept) {}

    ColumnChoice choice() {
        return [this](const std::vector<std::string>& names) { return choose(names); };
    }

    // Whether `data`, read under choice(), leads to the chart that the file
    // read whole leads to. Data that the reader built whole hold at once.
    bool holds(const Dataset& data) const {
        const bool whole = names_.empty() || defaults_prefix_ == names_.size();
        if (whole || !options_.y_names.empty()) return true;
        // The defaults are the first two numeric columns of no auxiliary time
        // name: two of them among the leading columns, all read, are the
        // ones of the whole file.
        std::size_t defaults = 0;
        for (std::size_t i = 0; i < defaults_prefix_; ++i) {
            const Column* c = data.find(names_[i]);
            defaults += c && c->is_numeric() && !is_auxiliary_time_column_name(names_[i]);
        }
        return defaults >= 2;
    }

private:
    // The reader asks once per encoding it tries; the last answer is the one of the data.
    std::vector<bool> choose(const std::vector<std::string>& names) {
        auto listed = [](const std::vector<std::string>& list, const std::string& name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        names_ = names;
        std::vector<bool> built(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& n = names[i];
            const bool named = n == options_.x_label || listed(options_.y_names, n) || listed(options_.also_y, n) ||
                               listed(also_kept_, n);
            const bool timeline = is_date_part_name(n) || is_time_part_name(n) || is_preselectable_timeline(n);
            built[i] = named || timeline;
        }
        defaults_prefix_ = 0;
        if (options_.y_names.empty()) {
            // A date or time part is taken for text: a guess that holds() checks.
            std::size_t maybe_defaults = 0;
            while (defaults_prefix_ < names.size() && maybe_defaults < 2) {
                const std::string& n = names[defaults_prefix_++];
                maybe_defaults += !is_auxiliary_time_column_name(n) && !is_date_part_name(n) && !is_time_part_name(n);
            }
            std::fill(built.begin(), built.begin() + std::ptrdiff_t(defaults_prefix_), true);
        }
        return built;
    }

    const ChartOptions& options_;
    const std::vector<std::string>& also_kept_;
    std::vector<std::string> names_;
    std::size_t defaults_prefix_ = 0;
};

// The file as the chart after its load needs it: with KeptData::Drawn, a CSV
// file's columns that chart cannot read are never built, unless derived
// channels or a layout may read any column.
LoadedFile load_for_chart(const std::string& file, const Translator& t, const ChartOptions& options, KeptData kept,
                          const std::vector<std::string>& also_kept) {
    const bool any_column = kept == KeptData::Whole || options.layout || !options.channels.empty();
    if (any_column) return DataFileLoader::load_file(file, t, {}, options.import);
    ChartColumns columns(options, also_kept);
    LoadedFile loaded = DataFileLoader::load_file(file, t, {}, options.import, columns.choice());
    if (columns.holds(loaded.data)) return loaded;
    return DataFileLoader::load_file(file, t, {}, options.import);
}

// What the layout of `out` brings to `options`, which the command line leaves open.
void take_layout_x(OpenedFile& out, ChartOptions& options, std::vector<ChannelDefinition>& layout_channels) {
    if (!out.layout) return;
    const bool layout_x = !options.x_label && !out.layout->x.empty() && out.candidates.find(out.layout->x);
    if (layout_x) options.x_label = out.layout->x;
    // A --channel of the same name is the user's word on it.
    for (const ChannelDefinition& d : out.layout->channels) {
        const bool given = std::any_of(options.channels.begin(), options.channels.end(),
                                       [&](const ChannelDefinition& c) { return c.name == d.name; });
        if (!given) layout_channels.push_back(d);
    }
}

// The layout's curves the file can draw become the selection where no --y is
// given; whatever it lacks is said, never left out quietly.
void take_layout_curves(OpenedFile& out, ChartOptions& options, const std::string& file) {
    if (!out.layout) return;
    out.layout_fit = fit_layout(*out.layout, out.candidates.labels(), out.data->names());
    std::vector<std::string> lacking;
    if (out.layout_fit->x_missing) lacking.push_back("X axis \"" + out.layout->x + "\"");
    for (const std::string& name : out.layout_fit->missing) lacking.push_back("\"" + name + "\"");
    const std::vector<std::string> listed = filter_y_columns(*out.data, "", true);
    std::vector<std::string> drawable;
    for (const std::string& name : out.layout_fit->selected) {
        const bool numeric = std::find(listed.begin(), listed.end(), name) != listed.end();
        if (numeric) drawable.push_back(name);
        else lacking.push_back("\"" + name + "\" (not numeric)");
    }
    if (options.y_names.empty() && options.also_y.empty() && !drawable.empty()) options.y_names = drawable;
    if (lacking.empty()) return;
    std::string text;
    for (const std::string& l : lacking) text += (text.empty() ? "" : ", ") + l;
    std::cerr << "veltaro-cli: " << file << " lacks what the view " << *options.layout << " shows: " << text << "\n";
}

} // namespace

OpenedFile open_with_chart(const std::optional<std::string>& file, const ChartOptions& given, KeptData kept,
                           const std::vector<std::string>& also_kept_given) {
    if (!file) throw UsageError{"FILE is missing"};
    OpenedFile out{translator_for(given.lang), {}, nullptr, {}, {}, std::nullopt, std::nullopt, {}, std::nullopt,
                   std::nullopt};
    // Read before the data: a layout that cannot be applied fails at once.
    if (given.layout) out.layout = read_layout_file(*given.layout, out.tr);
    LoadedFile loaded = load_for_chart(*file, out.tr, given, kept, also_kept_given);
    out.meta = std::move(loaded.meta);
    out.data = std::make_shared<const Dataset>(std::move(loaded.data));
    out.candidates = prepare_timeline_candidates(*out.data);
    ChartOptions options = given;
    std::vector<ChannelDefinition> layout_channels;
    take_layout_x(out, options, layout_channels);
    // An X that names no time line is reported by the chart choice below.
    const std::string x = options.x_label.value_or(preselected_timeline(out.candidates));
    if (out.candidates.find(x)) {
        out.data = with_channels(out.data, out.candidates, x, options.channels, out.tr);
        // The layout's channels are computed where the file has their inputs; the others show as lacking.
        if (!layout_channels.empty()) {
            const auto data = out.data;
            auto seconds = [&] { return channel_seconds(get_active_view(data, out.candidates, x)); };
            out.data = apply_channels(data, layout_channels, seconds).data;
        }
    }
    out.channels = options.channels;
    out.channels.insert(out.channels.end(), layout_channels.begin(), layout_channels.end());
    take_layout_curves(out, options, *file);
    std::vector<std::string> also_kept = also_kept_given;
    if (out.layout_fit && out.layout_fit->chart.xy) {
        const XYView& xy = *out.layout_fit->chart.xy;
        also_kept.insert(also_kept.end(), {xy.x, xy.y});
        if (xy.colour) also_kept.push_back(*xy.colour);
    }
    if (kept == KeptData::Whole) {
        out.chart = chart_after_load(out.data, out.candidates, options, *file);
        return out;
    }
    out.chart = chosen_names(*out.data, out.candidates, options, *file);
    keep_drawn_only(out, also_kept);
    out.view = get_active_view(out.data, out.candidates, out.chart.x);
    out.plan = plan_redraw(*out.view, out.chart.selected);
    complete_from_redraw(out.chart, *out.view, *out.plan, options);
    return out;
}

} // namespace veltaro::cli
