// veltaro-cli plot: the chart the window draws after opening a file, written
// as PNG, SVG or PDF by the window's own drawing code, without a display.
#include <QApplication>
#include <charconv>
#include <iostream>
#include <set>

#include "cli/ChartChoice.h"
#include "cli/Command.h"
#include "cli/ImportOptions.h"
#include "cli/DatasetJson.h"
#include "core/Error.h"
#include "core/chart/ChartFrame.h"
#include "core/chart/ChartPlan.h"
#include "core/data/Values.h"
#include "core/timeline/DayNumber.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "ui/chart/ChartFigure.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/RightAxis.h"

namespace veltaro::cli {

namespace {

// Filled by parse_args, which returns only with file and out set and with format taken from the
// ending of out, replacing the Png given here.
struct PlotArgs {
    ChartOptions chart;
    std::vector<std::string> right;
    std::optional<QSize> size;
    std::optional<std::string> file, out;
    ui::FigureFormat format = ui::FigureFormat::Png;
};

// WxH in pixels, both between 100 and 10000: a picture to look at, not a memory test.
QSize parse_size(const std::string& text) {
    // Splitting at the first x makes 800x600 read as 800 and 600. In 800x600x2 the second part is
    // 600x2, which is refused because parsing stops before its end.
    auto x = text.find('x');
    int w = 0, h = 0;
    // from_chars skips no blanks and reports overflow in ec; comparing end refuses trailing
    // characters. A negative number does parse and is left to the range test.
    auto read = [](std::string_view part, int& value) {
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        return ec == std::errc() && end == part.data() + part.size();
    };
    // The npos test has to come first: without it both parts would be the whole text, and "640"
    // would pass as 640 by 640.
    const bool readable = x != std::string::npos && read(std::string_view(text).substr(0, x), w) &&
                          read(std::string_view(text).substr(x + 1), h);
    const bool sensible = readable && w >= 100 && h >= 100 && w <= 10000 && h <= 10000;
    if (!sensible) throw UsageError{"--size " + text + ": expected WIDTHxHEIGHT in pixels, 100 to 10000 each"};
    return QSize(w, h);
}

PlotArgs parse_args(const std::vector<std::string>& args) {
    PlotArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (take_chart_option(args, i, out.chart)) continue;
        if (a == "--right") {
            out.right.push_back(option_value(args, i));
            out.chart.also_y.push_back(out.right.back());
        }
        else if (a == "--size") out.size = parse_size(option_value(args, i));
        else if (a.starts_with("--")) throw UsageError{"unknown option " + a};
        else if (!out.file) out.file = a;
        else if (!out.out) out.out = a;
        else throw UsageError{"one FILE and one OUT only"};
    }
    if (!out.file || !out.out) throw UsageError{"FILE and OUT are needed"};
    std::optional<ui::FigureFormat> format = ui::figure_format_of(*out.out);
    if (!format) throw UsageError{"OUT must end in .png, .svg or .pdf: " + *out.out};
    out.format = *format;
    return out;
}

// A widget needs an application; without a platform of the user's choice the
// picture is drawn offscreen, so the command runs where there is no display.
std::unique_ptr<QApplication> start_offscreen_application() {
    // QApplication chooses its platform while it is being constructed, so the variable must be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps using argc and argv for as long as it lives; as statics they outlast this
    // function.
    static int argc = 1;
    static char name[] = "veltaro-cli";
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

void draw_chart(ui::ChartPlot& plot, const OpenedFile& opened, const PlotArgs& args) {
    const Translator& t = opened.tr;
    auto q = [&t](std::string_view key) { return QString::fromStdString(t.tr(key)); };
    ActiveView view = get_active_view(opened.data, opened.candidates, opened.chart.x);
    const ChartPlan plan = plan_redraw(view, opened.chart.selected);
    for (const std::string& name : args.right)
        if (std::find(plan.drawn.begin(), plan.drawn.end(), name) == plan.drawn.end())
            throw VeltaroError("--right " + name + ": no curve \"" + name + "\" on the chart");
    check_range_meets_data(plan, opened, args);
    if (plan.outcome != RedrawOutcome::Curves) {
        plot.show_empty({q(redraw_reason_key(plan.outcome)), q("chart_timeline"), q("chart_value")});
        return;
    }
    const ui::ChartLabels labels{QString::fromStdString(chart_title(*args.file, t)),
                                 QString::fromStdString(x_axis_title(view.x_label)), q("chart_value")};
    std::optional<QCPRange> range;
    if (opened.chart.visible) range = QCPRange(opened.chart.visible->left, opened.chart.visible->right);
    const std::set<std::string> right(args.right.begin(), args.right.end());
    // The window draws into a plot that has its size already; the second
    // drawing places the legend in the laid-out plot area as the window does.
    for (int pass = 0; pass < 2; ++pass) {
        ui::ChartPlot::Drawn drawn = plot.draw(view, plan, labels, {}, range);
        ui::place_curves_on_axes(plot, drawn.curves, right);
        plot.replot(QCustomPlot::rpImmediateRefresh);
    }
}

int run(const std::vector<std::string>& raw) {
    PlotArgs args = parse_args(raw);
    OpenedFile opened = open_with_chart(args.file, args.chart);
    // The application has to exist before the ChartPlot widget. Being declared first, it is also
    // destroyed after the plot.
    std::unique_ptr<QApplication> app = start_offscreen_application();
    ui::ChartPlot plot;
    // The chart is drawn at FIGURE_SIZE; --size goes only to write_chart_figure.
    plot.resize(ui::ChartPlot::FIGURE_SIZE);
    draw_chart(plot, opened, args);
    // Rethrown as VeltaroError so that plot_command prints the bare text; main would put
    // "veltaro-cli: " in front of it.
    try {
        ui::write_chart_figure(plot, *args.out, args.format, args.size);
    } catch (const std::runtime_error& e) {
        throw VeltaroError(e.what());
    }
    return 0;
}

// Handles VeltaroError only. Anything else passes on to main, where a UsageError ends with the
// usage line and exit code 2.
int plot_command(const std::vector<std::string>& raw) {
    try {
        return run(raw);
    } catch (const VeltaroError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

const CommandRegistrar registrar("plot",
                                 std::string("plot [--lang L] ") + IMPORT_OPTIONS_USAGE +
                                     " [--x LABEL] [--y NAME]... [--right NAME (also a --y)]... "
                                     "[--range LEFT:RIGHT] [--size WxH] [--channel NAME=EXPRESSION]... "
                                     "FILE OUT.png|OUT.svg|OUT.pdf",
                                 plot_command);

} // namespace

} // namespace veltaro::cli
