// veltaro-cli overview: the data overview the chart tab shows after opening a file.
#include <iostream>
#include <memory>

#include "cli/ChartChoice.h"
#include "cli/Command.h"
#include "cli/ImportOptions.h"
#include "core/Error.h"
#include "core/overview/InfoPanelText.h"

namespace veltaro::cli {

namespace {

struct OverviewArgs {
    ChartOptions chart;
    std::optional<std::string> file;
};

OverviewArgs parse_args(const std::vector<std::string>& args) {
    OverviewArgs out;
    // An argument that take_chart_option does not claim is handed to take_file_argument. A missing
    // FILE is not checked here.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!take_chart_option(args, i, out.chart)) take_file_argument(args[i], out.file);
    return out;
}

int run(const OverviewArgs& args) {
    // Must outlive `in`, which holds plain pointers to the meta, the candidates and the translator
    // inside it.
    OpenedFile opened = open_with_chart(args.file, args.chart);

    OverviewInput in;
    in.file_path = *args.file;
    in.data = opened.data;
    in.meta = &opened.meta;
    in.candidates = &opened.candidates;
    // The selection, curves and zoom come from opened.chart, the state after the options were
    // applied to the file, not from the raw options in args.
    in.x_combo_text = opened.chart.x;
    in.selected_y = opened.chart.selected;
    in.visible_curves = opened.chart.curves;
    in.zoom = opened.chart.zoom;
    in.tr = &opened.tr;
    std::cout << info_panel_text(in) << "\n";
    return 0;
}

int overview_command(const std::vector<std::string>& raw) {
    OverviewArgs args = parse_args(raw);
    // args.file may still be empty at this point, so value_or supplies the word FILE for the
    // message instead of dereferencing an empty optional.
    return report_failures("read " + args.file.value_or("FILE"), [&] { return run(args); });
}

const CommandRegistrar registrar("overview",
                                 std::string("overview [--lang L] ") + IMPORT_OPTIONS_USAGE +
                                     " [--x LABEL] [--y NAME]... [--range LEFT:RIGHT] [--channel NAME=EXPRESSION]... [--layout FILE] FILE",
                                 overview_command);

} // namespace

} // namespace veltaro::cli
