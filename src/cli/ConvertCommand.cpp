// veltaro-cli convert: reads a file as the window opens it and writes the whole
// Dataset in an export form (CSV, or xlsx for a name ending in .xlsx).
#include <iostream>

#include "cli/ChannelOption.h"
#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/ImportOptions.h"
#include "core/data/DataFileLoader.h"
#include "core/data/TableWriter.h"

namespace veltaro::cli {

namespace {

// The sheet is named after the source: its file name without the last suffix.
std::string stem_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

int convert(const std::vector<std::string>& args) {
    Translator t;
    ImportSettings import;
    std::vector<std::string> files;
    std::vector<ChannelDefinition> channels;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (take_import_option(args, i, import)) continue;
        if (take_channel_option(args, i, channels)) continue;
        if (args[i] == "--lang") t = translator_for(option_value(args, i));
        else if (args[i].size() > 1 && args[i][0] == '-') throw UsageError{"unknown option " + args[i]};
        else files.push_back(args[i]);
    }
    if (files.size() != 2) throw UsageError{"convert takes a FILE and an OUT path"};
    const std::string& in = files[0];
    const std::string& out = files[1];
    return report_failures("convert " + in, [&] {
        LoadedFile loaded = DataFileLoader::load_file(in, t, {}, import);
        auto file_data = std::make_shared<const Dataset>(std::move(loaded.data));
        const auto data = with_channels(file_data, prepare_timeline_candidates(*file_data), "", channels, t);
        write_table(*data, out, t, stem_of(in));
        std::cout << out << ": " << count_text(std::int64_t(data->row_count())) << " rows, "
                  << count_text(std::int64_t(data->column_count())) << " columns\n";
        return 0;
    });
}

const CommandRegistrar registrar("convert",
                                 std::string("convert [--lang de|en|es] ") + IMPORT_OPTIONS_USAGE +
                                     " [--channel NAME=EXPRESSION]... FILE OUT",
                                 convert);

} // namespace

} // namespace veltaro::cli
