// veltaro-plot, the drawing side of `veltaro-cli plot`: the chart the window
// draws after opening a file, in one or more panes and with an XY view on
// request, written as PNG, SVG or PDF by the window's own drawing code
// without a display, or as data (JSON) read from that very drawing.
#include <QApplication>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/ChartChoice.h"
#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/PlotUsage.h"
#include "cli/plot/ChartJson.h"
#include "ui/chart/XYDrawing.h"
#include "core/Error.h"
#include "core/chart/ChartFrame.h"
#include "core/chart/ChartModel.h"
#include "core/layout/LayoutFile.h"
#include "core/chart/ChartPlan.h"
#include "core/chart/PanePlan.h"
#include "core/chart/Run.h"
#include "core/chart/RunAlignment.h"
#include "core/chart/XYPlan.h"
#include "core/channels/ChannelEvaluation.h"
#include "core/data/DataFileLoader.h"
#include "core/data/AtomicFile.h"
#include "core/data/TextCase.h"
#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "ui/chart/ChartFigure.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/PaneStack.h"

namespace veltaro::cli {

namespace {

// A file to compare with, and its --align when one follows it.
struct CompareArg {
    std::string file;
    std::optional<RunAlignment> alignment;
};

struct PlotArgs {
    ChartOptions chart;
    std::vector<CompareArg> compare;
    // An --align before any --compare: every run's that has none of its own.
    std::optional<RunAlignment> alignment;
    std::vector<std::string> right;
    std::vector<std::vector<std::string>> panes;
    std::optional<XYView> xy;
    // The XY view (--xy's or the layout's) shows both axes at the same units per pixel.
    bool equal_scales = false;
    std::optional<QSize> size;
    std::optional<std::string> file, out;
    // --save-layout FILE: the view drawn, written as a layout.
    std::optional<std::string> save_layout;
    // Data instead of a picture.
    bool json = false;
    ui::FigureFormat format = ui::FigureFormat::Png;
};

// WxH in pixels, both between 100 and 10000: a picture to look at, not a memory test.
QSize parse_size(const std::string& text) {
    auto x = text.find('x');
    int w = 0, h = 0;
    auto read = [](std::string_view part, int& value) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size();
    };
    const bool readable = x != std::string::npos && read(std::string_view(text).substr(0, x), w) &&
                          read(std::string_view(text).substr(x + 1), h);
    const bool sensible = readable && w >= 100 && h >= 100 && w <= 10000 && h <= 10000;
    if (!sensible) throw UsageError{"--size " + text + ": expected WIDTHxHEIGHT in pixels, 100 to 10000 each"};
    return QSize(w, h);
}

// NAME,NAME,...: the names as they are between the commas; none may be empty.
std::vector<std::string> name_list(const std::string& option, const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (names.back().empty()) throw UsageError{option + " " + text + ": a name is empty"};
        if (comma == std::string::npos) return names;
        start = comma + 1;
    }
}

XYView parse_xy(const std::string& text) {
    std::vector<std::string> names = name_list("--xy", text);
    const bool two_or_three = names.size() == 2 || names.size() == 3;
    if (!two_or_three) throw UsageError{"--xy " + text + ": expected X,Y or X,Y,COLOUR"};
    XYView xy{names[0], names[1], std::nullopt, false};
    if (names.size() == 3) xy.colour = names[2];
    return xy;
}

// clock | start | offset:SECONDS | trigger:EXPR | trigger-falling:EXPR
RunAlignment parse_align(const std::string& text) {
    RunAlignment out;
    auto after = [&](std::string_view prefix) { return std::string_view(text).substr(prefix.size()); };
    if (text == "clock") out.mode = AlignMode::Clock;
    else if (text == "start") out.mode = AlignMode::Start;
    else if (text.starts_with("offset:")) {
        const std::string_view number = after("offset:");
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), out.offset_seconds);
        const bool read = ec == std::errc() && end == number.data() + number.size() && std::isfinite(out.offset_seconds);
        if (!read) throw UsageError{"--align " + text + ": expected offset:SECONDS, a number"};
        out.mode = AlignMode::Offset;
    } else if (text.starts_with("trigger:") || text.starts_with("trigger-falling:")) {
        const bool falling = text.starts_with("trigger-falling:");
        out.mode = AlignMode::Trigger;
        out.edge = falling ? TriggerEdge::Falling : TriggerEdge::Rising;
        out.trigger = std::string(after(falling ? "trigger-falling:" : "trigger:"));
        if (out.trigger.empty()) throw UsageError{"--align " + text + ": the trigger expression is empty"};
    } else {
        throw UsageError{"--align " + text + ": expected clock, start, offset:SECONDS, trigger:EXPR or trigger-falling:EXPR"};
    }
    return out;
}

PlotArgs parse_args(const std::vector<std::string>& args) {
    PlotArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (take_chart_option(args, i, out.chart)) continue;
        if (a == "--right") {
            out.right.push_back(option_value(args, i));
            out.chart.also_y.push_back(out.right.back());
        } else if (a == "--pane") out.panes.push_back(name_list("--pane", option_value(args, i)));
        else if (a == "--xy") out.xy = parse_xy(option_value(args, i));
        else if (a == "--equal-scales") out.equal_scales = true;
        else if (a == "--compare") out.compare.push_back({option_value(args, i), std::nullopt});
        else if (a == "--align") {
            RunAlignment alignment = parse_align(option_value(args, i));
            std::optional<RunAlignment>& target = out.compare.empty() ? out.alignment : out.compare.back().alignment;
            if (target) throw UsageError{"--align given twice for the same run"};
            target = std::move(alignment);
        }
        else if (a == "--size") out.size = parse_size(option_value(args, i));
        else if (a == "--save-layout") out.save_layout = option_value(args, i);
        else if (a.starts_with("--")) throw UsageError{"unknown option " + a};
        else if (!out.file) out.file = a;
        else if (!out.out) out.out = a;
        else throw UsageError{"one FILE and one OUT only"};
    }
    if (!out.file || !out.out) throw UsageError{"FILE and OUT are needed"};
    out.json = ascii_lower(*out.out).ends_with(".json");
    std::optional<ui::FigureFormat> format = ui::figure_format_of(*out.out);
    if (!format && !out.json) throw UsageError{"OUT must end in .png, .svg, .pdf or .json: " + *out.out};
    if (format) out.format = *format;
    // The panes' curves are the ones drawn, besides those --y names.
    for (const auto& pane : out.panes)
        for (const std::string& name : pane)
            if (std::find(out.chart.y_names.begin(), out.chart.y_names.end(), name) == out.chart.y_names.end())
                out.chart.y_names.push_back(name);
    return out;
}

// A widget needs an application; without a platform of the user's choice the
// picture is drawn offscreen, so the command runs where there is no display.
std::unique_ptr<QApplication> start_offscreen_application() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "veltaro-plot";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// A limit as --range takes it: the date-time on a date-time axis, the number
// in its shortest exact form on any other.
std::string limit_text(double limit, bool datetime_axis) {
    if (datetime_axis)
        if (std::optional<DateTimeUs> us = from_day_number(limit)) return datetime_text(*us);
    return float_text(limit);
}

// A range beside the data would draw an empty chart that looks like a file
// without values; the refusal names where the values are.
void check_range_meets_data(const ChartPlan& plan, const OpenedFile& opened, const PlotArgs& args) {
    if (!opened.chart.visible || !plan.x.full_xlim) return;
    const XLimits& data = *plan.x.full_xlim;
    const bool beside = opened.chart.visible->right < data.left || opened.chart.visible->left > data.right;
    if (!beside) return;
    throw VeltaroError("--range " + args.chart.range.value_or("") + ": outside the data, which runs from " +
                       limit_text(data.left, plan.datetime) + " to " + limit_text(data.right, plan.datetime));
}

// The model the options arrange: each --pane a pane in order (the curves no
// --pane names join the top one), --right curves on the right axis. Without
// --pane and --right a layout's panes and sides hold, without --xy its XY view.
ChartModel model_of(const PlotArgs& args, const OpenedFile& opened, const ChartPlan& plan) {
    ChartModel model;
    if (opened.layout_fit && args.panes.empty() && args.right.empty()) {
        model = opened.layout_fit->chart;
        model.xy = args.xy ? args.xy : opened.layout_fit->chart.xy;
        follow_drawn_channels(model, plan.drawn, 0);
        return model;
    }
    if (!args.panes.empty()) model.panes.assign(args.panes.size(), Pane{});
    for (std::size_t p = 0; p < args.panes.size(); ++p)
        for (const std::string& name : args.panes[p])
            if (!pane_of(model, name)) model.panes[p].curves.push_back({name, AxisSide::Left});
    follow_drawn_channels(model, plan.drawn, 0);
    for (const std::string& name : args.right) {
        const bool drawn = std::find(plan.drawn.begin(), plan.drawn.end(), name) != plan.drawn.end();
        if (!drawn) throw VeltaroError("--right " + name + ": no curve \"" + name + "\" on the chart");
        set_axis_side(model, name, AxisSide::Right);
    }
    model.xy = args.xy;
    return model;
}

// The model of model_of, its XY view at equal scales on --equal-scales;
// that option without an XY view to draw is refused.
ChartModel chosen_model(const PlotArgs& args, const OpenedFile& opened, const ChartPlan& plan) {
    ChartModel model = model_of(args, opened, plan);
    if (!args.equal_scales) return model;
    if (!model.xy) throw UsageError{"--equal-scales: no XY view to draw (--xy X,Y or a layout with one)"};
    model.xy->equal_scales = true;
    return model;
}

struct Drawing {
    std::vector<std::unique_ptr<ui::ChartPlot>> panes;
    std::vector<Run> runs;
    std::vector<ui::RunDrawing> run_drawings;
    std::vector<RunChannels> run_channels;
    std::unique_ptr<ui::ChartPlot> xy;
    std::vector<PanePlan> plans;
    std::optional<XYPlan> xy_plan;
    ChartPlan plan;
    ActiveView view;
    // The panes, sides and XY view drawn.
    ChartModel model;

    std::vector<ui::ChartPlot*> plots() const {
        std::vector<ui::ChartPlot*> all;
        for (const auto& p : panes) all.push_back(p.get());
        if (xy) all.push_back(xy.get());
        return all;
    }
};

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Each --compare file read as the window reads a comparison file (detected
// settings, the --channel definitions it can compute), labelled by its file
// name made unique, and laid onto the chart: a run that cannot be aligned as
// asked fails with the reason.
void lay_runs(Drawing& d, const OpenedFile& opened, const PlotArgs& args) {
    // Without a comparison the seconds of every row are not worked out at all.
    if (args.compare.empty()) return;
    const Translator& t = opened.tr;
    const std::vector<double> seconds = channel_seconds(d.view);
    std::vector<std::string> taken{std::filesystem::path(*args.file).filename().string()};
    for (const CompareArg& c : args.compare) {
        const std::string label = unique_run_label(std::filesystem::path(c.file).filename().string(), taken);
        taken.push_back(label);
        LoadedFile file = DataFileLoader::load_file(c.file, t);
        Run run = make_run(std::make_shared<const Dataset>(std::move(file.data)), std::move(file.meta), label,
                           d.view.x_label, args.chart.channels);
        const RunRows rows = run_rows(run, d.view.x_label);
        const AlignInput current{*d.view.source, seconds, d.view.mode == "datetime"};
        const AlignInput own{*run.data, rows.seconds, rows.view.mode == "datetime"};
        // --align first, then the layout's alignment of a run of this label, then the default.
        const std::optional<RunAlignment> from_layout =
            opened.layout ? alignment_for_run(*opened.layout, label) : std::nullopt;
        run.alignment = c.alignment    ? *c.alignment
                        : args.alignment ? *args.alignment
                        : from_layout    ? *from_layout
                                         : default_alignment(current, own);
        ui::RunDrawing drawing;
        drawing.label = label;
        drawing.laid = lay_run(run, d.view, seconds, t);
        share_equal_x(drawing.laid.x, d.plan.x);
        if (!drawing.laid.aligned.aligned) throw VeltaroError(drawing.laid.aligned.message);
        d.run_channels.push_back(veltaro::run_channels(*run.data, d.plan.drawn));
        if (const std::vector<std::string>& lacking = d.run_channels.back().lacking; !lacking.empty())
            std::cerr << t.tr("run_lacking_channels", {{"run", label}, {"names", joined(lacking)}}) << "\n";
        d.runs.push_back(std::move(run));
        d.run_drawings.push_back(std::move(drawing));
    }
}

Drawing draw_chart(OpenedFile& opened, const PlotArgs& args) {
    const Translator& t = opened.tr;
    auto q = [&t](std::string_view key) { return QString::fromStdString(t.tr(key)); };
    Drawing d;
    if (opened.view && opened.plan) {
        d.view = std::move(*opened.view);
        d.plan = std::move(*opened.plan);
    } else {
        d.view = get_active_view(opened.data, opened.candidates, opened.chart.x);
        d.plan = plan_redraw(d.view, opened.chart.selected);
    }
    ChartModel model = chosen_model(args, opened, d.plan);
    d.model = model;
    check_range_meets_data(d.plan, opened, args);
    if (model.xy)
        if (std::optional<std::string> missing = xy_missing_column(*model.xy, *opened.data))
            throw VeltaroError("--xy: no numeric column \"" + *missing + "\" in " + *args.file);
    const std::size_t count = d.plan.outcome == RedrawOutcome::Curves ? model.panes.size() : 1;
    QCPMarginGroup* group = nullptr;
    for (std::size_t k = 0; k < count; ++k) {
        d.panes.push_back(std::make_unique<ui::ChartPlot>());
        ui::size_for_figure(*d.panes.back(),
                            QSize(ui::ChartPlot::FIGURE_SIZE.width(), ui::ChartPlot::FIGURE_SIZE.height() / int(count)));
    }
    if (count > 1) group = new QCPMarginGroup(d.panes.front().get());
    if (d.plan.outcome != RedrawOutcome::Curves) {
        d.panes.front()->show_empty({q(redraw_reason_key(d.plan.outcome)), q("chart_timeline"), q("chart_value")});
    } else {
        const ui::ChartLabels labels{QString::fromStdString(chart_title(*args.file, t)),
                                     QString::fromStdString(x_axis_title(d.view.x_label)), q("chart_value")};
        std::optional<QCPRange> range;
        if (opened.chart.visible) range = QCPRange(opened.chart.visible->left, opened.chart.visible->right);
        lay_runs(d, opened, args);
        std::vector<PlannedRun> planned;
        for (std::size_t r = 0; r < d.runs.size(); ++r)
            planned.push_back({d.runs[r].label, d.run_drawings[r].laid.offset_seconds, d.run_channels[r].drawn});
        d.plans = plan_panes(model, d.plan.drawn, labels.y.toStdString(), planned);
        std::vector<ui::ChartPlot*> plots;
        for (const auto& p : d.panes) plots.push_back(p.get());
        // The window draws into plots that have their size already; the second
        // drawing places the legends in the laid-out plot areas as the window does.
        for (int pass = 0; pass < 2; ++pass) {
            ui::draw_panes(plots, group, d.view, d.plan, d.plans, labels, {}, range, d.run_drawings);
            for (ui::ChartPlot* p : plots) p->replot(QCustomPlot::rpImmediateRefresh);
        }
    }
    if (model.xy) {
        // The XY view shows the rows the time panes show.
        ChartZoom zoom = opened.chart.zoom;
        const ActiveView zoomed = get_active_view(opened.data, opened.candidates, opened.chart.x, &zoom);
        d.xy_plan = plan_xy(*model.xy, zoomed);
        d.xy = std::make_unique<ui::ChartPlot>();
        d.xy->resize(ui::ChartPlot::FIGURE_SIZE);
        ui::draw_xy(*d.xy, *d.xy_plan, q("xy_view"));
        d.xy->replot(QCustomPlot::rpImmediateRefresh);
        // Equal scales need the laid-out plot area, known after the first replot.
        if (d.xy_plan->view.equal_scales) {
            ui::fit_xy_ranges(*d.xy, *d.xy_plan);
            d.xy->replot(QCustomPlot::rpImmediateRefresh);
        }
    }
    return d;
}

int run(const std::vector<std::string>& raw) {
    PlotArgs args = parse_args(raw);
    // The XY view's columns are read besides the curves.
    std::vector<std::string> xy_columns;
    if (args.xy) {
        xy_columns = {args.xy->x, args.xy->y};
        if (args.xy->colour) xy_columns.push_back(*args.xy->colour);
    }
    // A comparison aligned by a trigger reads any column of the file.
    const KeptData kept = args.compare.empty() ? KeptData::Drawn : KeptData::Whole;
    // The process ends right after the figure is written. Freeing the file's
    // columns and the curves' points one by one would only delay that: they
    // stay reachable from here to the end, and the system takes their memory
    // back all at once.
    [[maybe_unused]] static const OpenedFile* opened_until_exit = nullptr;
    [[maybe_unused]] static const Drawing* drawing_until_exit = nullptr;
    auto* opened_file = new OpenedFile(open_with_chart(args.file, args.chart, kept, xy_columns));
    opened_until_exit = opened_file;
    OpenedFile& opened = *opened_file;
    std::unique_ptr<QApplication> app = start_offscreen_application();
    auto* drawing = new Drawing(draw_chart(opened, args));
    drawing_until_exit = drawing;
    Drawing& d = *drawing;
    if (args.save_layout) {
        Layout layout;
        layout.x = opened.chart.x;
        layout.chart = d.model;
        layout.channels = channels_drawn(layout.chart, opened.channels);
        // The runs' alignment: the one for every run, else the first run's own, else the layout's.
        layout.alignment = args.alignment;
        if (!layout.alignment && !args.compare.empty()) layout.alignment = args.compare.front().alignment;
        if (!layout.alignment && opened.layout) layout.alignment = opened.layout->alignment;
        // And how each run was laid, by its label.
        for (const Run& run : d.runs) layout.runs.push_back({run.label, run.alignment});
        layout.cursors = opened.layout && opened.layout->cursors;
        write_layout_file(*args.save_layout, layout, opened.tr);
    }
    try {
        AtomicFile file(*args.out);
        if (args.json) {
            std::vector<RunEntry> runs;
            for (std::size_t r = 0; r < d.runs.size(); ++r)
                runs.push_back({d.runs[r].label, args.compare[r].file, d.runs[r].alignment,
                                d.run_drawings[r].laid.offset_seconds, d.run_channels[r].lacking});
            const std::string text =
                chart_json(d.panes, d.plans, d.xy.get(), d.xy_plan, d.view, runs).dump(2) + "\n";
            file.write(text);
        } else {
            // The figure lays the XY view out at its share of the picture: equal
            // scales are fitted to that plot area, as the window fits them to its
            // own, and the axes lay out their ticks again for the new ranges.
            if (d.xy && d.xy_plan->view.equal_scales)
                QObject::connect(d.xy.get(), &QCustomPlot::afterLayout, d.xy.get(), [&d] {
                    ui::fit_xy_ranges(*d.xy, *d.xy_plan);
                    for (auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                                       QCPLayoutElement::upLayout})
                        d.xy->plotLayout()->update(phase);
                    ui::fit_xy_ranges(*d.xy, *d.xy_plan);
                });
            // Nothing draws the plots after the figure.
            const QByteArray bytes = ui::chart_figure_bytes(d.plots(), args.format, args.size);
            file.write(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        }
        file.commit();
    } catch (const std::runtime_error& e) {
        throw VeltaroError(e.what());
    }
    return 0;
}

} // namespace

} // namespace veltaro::cli

int main(int argc, char** argv) {
    using namespace veltaro::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return report_failures("draw the chart", [&] { return run(args); });
    } catch (const UsageError& e) {
        if (!e.what.empty()) std::cerr << e.what << "\n";
        std::cerr << "usage: veltaro-cli " << plot_usage() << "\n";
        return 2;
    }
}
