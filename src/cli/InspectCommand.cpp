// veltaro-cli inspect: reads a file the way the window opens it and prints
// what the reader made of it as one JSON object.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/ChannelOption.h"
#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/LoadedFileReport.h"
#include "cli/ImportOptions.h"
#include "core/Error.h"
#include "core/data/DataFileLoader.h"

namespace veltaro::cli {

namespace {

constexpr std::size_t DEFAULT_HEAD_ROWS = 10;

struct InspectOptions {
    std::string lang = "de";
    std::optional<std::size_t> head = DEFAULT_HEAD_ROWS;  // nullopt: all rows
    ImportSettings import;
    std::vector<ChannelDefinition> channels;
    std::string path;
};

InspectOptions parse_options(const std::vector<std::string>& args) {
    InspectOptions o;
    bool have_path = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (take_import_option(args, i, o.import)) continue;
        if (take_channel_option(args, i, o.channels)) continue;
        if (a == "--lang") o.lang = option_value(args, i);
        else if (a == "--head") o.head = parse_head(option_value(args, i));
        else if (a.starts_with("--") || have_path) throw UsageError{"unexpected argument " + a};
        else { o.path = a; have_path = true; }
    }
    if (!have_path) throw UsageError{"FILE is missing"};
    return o;
}

int run_inspect(const std::vector<std::string>& args) {
    InspectOptions o = parse_options(args);
    Translator t = translator_for(o.lang);
    // A reader's failure prints exactly the text the error box shows.
    return report_failures("read " + o.path, [&] {
        // The process ends right after the report. Freeing a large file's
        // columns one by one only delays that: the file stays reachable from
        // here to the end, and the system takes its memory back all at once.
        static const LoadedFile* kept_until_exit = nullptr;
        auto* loaded = new LoadedFile(DataFileLoader::load_file(o.path, t, {}, o.import));
        kept_until_exit = loaded;
        if (!o.channels.empty()) {
            auto file_data = std::make_shared<const Dataset>(loaded->data);
            loaded->data = *with_channels(file_data, prepare_timeline_candidates(*file_data), "", o.channels, t);
        }
        print_json(loaded_file_report(*kept_until_exit, o.head));
        return 0;
    });
}

const CommandRegistrar registrar("inspect",
                                 std::string("inspect [--lang de|en|es] [--head K|all] ") + IMPORT_OPTIONS_USAGE +
                                     " [--channel NAME=EXPRESSION]... FILE",
                                 run_inspect);

} // namespace

} // namespace veltaro::cli
