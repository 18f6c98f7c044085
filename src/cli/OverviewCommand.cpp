// veltaro-cli overview: the data overview the chart tab shows after opening a file.
#include <iostream>
#include <memory>

#include "cli/ChartChoice.h"
#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/TimelineJson.h"
#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/overview/InfoPanelText.h"

namespace veltaro::cli {

namespace {

struct OverviewArgs {
    ChartOptions chart;
    std::string file;
};

OverviewArgs parse_args(const std::vector<std::string>& args) {
    OverviewArgs out;
    bool have_file = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (take_chart_option(args, i, out.chart)) continue;
        if (a.starts_with("--")) throw UsageError{"unknown option " + a};
        if (have_file) throw UsageError{"one FILE only"};
        out.file = a;
        have_file = true;
    }
    if (!have_file) throw UsageError{"FILE is missing"};
    return out;
}

int run(const std::vector<std::string>& raw) {
    OverviewArgs args = parse_args(raw);
    Translator tr = translator_for(args.chart.lang);
    LoadedFile loaded = DataFileLoader::load_file(args.file, tr);
    auto data = std::make_shared<const Dataset>(std::move(loaded.data));
    TimelineCandidates candidates = prepare_timeline_candidates(*data);
    ChartChoice chart = chart_after_load(data, candidates, args.chart, args.file);

    OverviewInput in;
    in.file_path = args.file;
    in.data = data;
    in.meta = &loaded.meta;
    in.candidates = &candidates;
    in.x_combo_text = chart.x;
    in.selected_y = chart.selected;
    in.visible_curves = chart.curves;
    in.zoom = chart.zoom;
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
