// veltaro-cli layout show: what a saved view holds and, given a data file,
// which of its names that file lacks.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/ChartChoice.h"
#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/ImportOptions.h"
#include "core/channels/ChannelEvaluation.h"
#include "core/data/DataFileLoader.h"
#include "core/layout/LayoutFile.h"
#include "core/timeline/ActiveViewBuilder.h"

namespace veltaro::cli {

namespace {

struct LayoutArgs {
    std::string lang = "de";
    ImportSettings import;
    std::optional<std::string> layout, file;
};

// The first word must be "show"; of the remaining plain arguments the first is the layout and the
// second the data file. Only the layout is required.
LayoutArgs parse_args(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "show") throw UsageError{"layout takes show"};
    LayoutArgs out;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (take_import_option(args, i, out.import)) continue;
        if (a == "--lang") out.lang = option_value(args, i);
        else if (a.starts_with("--")) throw UsageError{"unknown option " + a};
        else if (!out.layout) out.layout = a;
        else if (!out.file) out.file = a;
        else throw UsageError{"one LAYOUT and one DATAFILE only"};
    }
    if (!out.layout) throw UsageError{"LAYOUT is missing"};
    return out;
}

// What `layout` names that the file at `path` lacks, with the layout's channels
// computed as the window computes them.
nlohmann::ordered_json lacking_in(const Layout& layout, const std::string& path, const LayoutArgs& args,
                                  const Translator& t) {
    LoadedFile loaded = DataFileLoader::load_file(path, t, {}, args.import);
    auto data = std::make_shared<const Dataset>(std::move(loaded.data));
    // Taken from the file's own columns, before channels are added. The references to `candidates`
    // below rely on it staying as it is.
    const TimelineCandidates candidates = prepare_timeline_candidates(*data);
    // The layout's time line is used if the file offers it, otherwise the one a fresh load would
    // preselect. A layout saved with x "t" on a file without "t" thus still gets its channels
    // computed on the preselected line.
    const bool has_x = !layout.x.empty() && candidates.find(layout.x);
    const std::string x = has_x ? layout.x : preselected_timeline(candidates);
    // Without a usable time line the channels are left out and `data` keeps the file's columns
    // alone.
    if (!layout.channels.empty() && candidates.find(x)) {
        // Passed as a callable, so the view is built only when apply_channels asks for the
        // seconds. It captures `data` by reference and sees the file's columns, as `data` is
        // reassigned only after apply_channels has returned.
        auto seconds = [&] { return channel_seconds(get_active_view(data, candidates, x)); };
        data = apply_channels(data, layout.channels, seconds).data;
    }
    // data->names() is read after the channels were applied, so a computed channel counts as
    // present and is not reported as lacking.
    const LayoutFit fit = fit_layout(layout, candidates.labels(), data->names());
    nlohmann::ordered_json out;
    out["file"] = path;
    // null means that the layout's time line is not missing; otherwise the missing label is
    // printed.
    out["x"] = fit.x_missing ? nlohmann::ordered_json(layout.x) : nlohmann::ordered_json(nullptr);
    out["channels"] = fit.missing;
    return out;
}

int run(const LayoutArgs& args) {
    const Translator t = translator_for(args.lang);
    const Layout layout = read_layout_file(*args.layout, t);
    nlohmann::ordered_json out;
    // layout_json returns text; parsing it nests the layout as JSON instead of printing it as one
    // quoted string.
    out["layout"] = nlohmann::ordered_json::parse(layout_json(layout));
    // The key "lacking" appears only when a DATAFILE was given.
    if (args.file) out["lacking"] = lacking_in(layout, *args.file, args, t);
    print_json(out);
    return 0;
}

int layout_command(const std::vector<std::string>& raw) {
    LayoutArgs args = parse_args(raw);
    return report_failures("read " + *args.layout, [&] { return run(args); });
}

const CommandRegistrar registrar("layout",
                                 std::string("layout show [--lang L] ") + IMPORT_OPTIONS_USAGE + " LAYOUT [DATAFILE]",
                                 layout_command);

} // namespace

} // namespace veltaro::cli
