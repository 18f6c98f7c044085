// veltaro-cli table: the table the table tab shows after opening a file.
#include <charconv>
#include <iostream>
#include <memory>

#include "cli/ChartChoice.h"
#include "cli/Command.h"
#include "cli/ImportOptions.h"
#include "cli/DatasetJson.h"
#include "core/Error.h"
#include "core/table/TableBuild.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "core/timeline/RangeValueError.h"

namespace veltaro::cli {

namespace {

// The scope stays empty until an option sets it, because its default depends on the mode, and
// --mode may come after --scope on the command line.
struct TableArgs {
    ChartOptions chart;
    bool transposed = false;
    std::optional<std::string> scope;  // all, plot, numeric; the mode's default when absent
    int points = DEFAULT_TRANSPOSE_POINTS;
    int step = DEFAULT_TRANSPOSE_STEP_SECONDS;
    std::optional<std::string> file;
};

// Reads the value of the option at args[i] as a whole number, with no upper limit but that of int.
// The option's name is copied first because option_value moves i on to the value, and the error
// message still has to name the option.
int positive_count(const std::vector<std::string>& args, std::size_t& i) {
    const std::string name = args[i];
    const std::string text = option_value(args, i);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops at the x, so end falls short of the text's
    // end. An empty text or one too large for int sets ec, and "0" is read but fails the last
    // test.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        throw UsageError{name + " takes a whole number of at least 1"};
    return value;
}

TableArgs parse_args(const std::vector<std::string>& args) {
    TableArgs out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The chart options get the first look at each argument. What they don't take is compared
        // with the table's own options, and anything left over goes to take_file_argument.
        if (take_chart_option(args, i, out.chart)) continue;
        if (a == "--mode") {
            std::string mode = option_value(args, i);
            if (mode != "normal" && mode != "transposed") throw UsageError{"--mode takes normal or transposed"};
            out.transposed = mode == "transposed";
        } else if (a == "--scope") {
            out.scope = option_value(args, i);
            if (*out.scope != "all" && *out.scope != "plot" && *out.scope != "numeric")
                throw UsageError{"--scope takes all, plot or numeric"};
        } else if (a == "--points") {
            out.points = positive_count(args, i);
        } else if (a == "--step") {
            out.step = positive_count(args, i);
        } else {
            take_file_argument(a, out.file);
        }
    }
    // Checked after the loop so that the order of the options doesn't matter: "--scope numeric
    // --mode transposed" passes, while "--scope numeric" alone is refused. An absent scope never
    // equals "numeric".
    if (out.scope == "numeric" && !out.transposed) throw UsageError{"--scope numeric needs --mode transposed"};
    return out;
}

// The tab's choices these options stand for.
TableSettings table_settings(const TableArgs& args) {
    TableSettings s;
    s.mode = args.transposed ? TableMode::Transposed : TableMode::Normal;
    // Without --scope a transposed table covers the plotted columns and a normal one all columns.
    // parse_args lets "numeric" through only in transposed mode, so AllNumeric never reaches
    // normal_scope.
    const std::string scope = args.scope.value_or(args.transposed ? "plot" : "all");
    const TableScope chosen = scope == "plot"      ? TableScope::PlotColumns
                              : scope == "numeric" ? TableScope::AllNumeric
                                                   : TableScope::AllColumns;
    (args.transposed ? s.transpose_scope : s.normal_scope) = chosen;
    s.points = args.points;
    s.step = args.step;
    return s;
}

int run(const TableArgs& args) {
    OpenedFile opened = open_with_chart(args.file, args.chart);
    TableSettings settings = table_settings(args);
    TableModel model;
    try {
        // The view is cut to the chart's zoom, so --range limits the rows. A range value that
        // can't be used is not a failure here: the catch puts a table made for that case in the
        // model, and it is printed as usual with exit code 0.
        model = build_table(get_active_view(opened.data, opened.candidates, opened.chart.x, &opened.chart.zoom),
                            settings, opened.chart.selected, opened.tr);
    } catch (const RangeValueError&) {
        model = invalid_range_table(settings, opened.tr);
    }

    nlohmann::ordered_json out;
    out["note"] = model.note;
    out["columns"] = model.headings;
    out["rows"] = model.rows;
    print_json(out);
    return 0;
}

// Arguments are parsed outside report_failures, so a UsageError from them goes straight to main,
// which prints the usage line and returns 2.
int table_command(const std::vector<std::string>& raw) {
    TableArgs args = parse_args(raw);
    return report_failures("read " + args.file.value_or("FILE"), [&] { return run(args); });
}

// Constructed before main runs, which puts "table" in the registry that main searches.
const CommandRegistrar registrar("table",
                                 std::string("table [--lang L] [--mode normal|transposed] [--scope all|plot|numeric] "
                                             "[--points N] [--step S] ") +
                                     IMPORT_OPTIONS_USAGE +
                                     " [--x LABEL] [--y NAME]... [--range LEFT:RIGHT] [--channel NAME=EXPRESSION]... [--layout FILE] FILE",
                                 table_command);

} // namespace

} // namespace veltaro::cli
