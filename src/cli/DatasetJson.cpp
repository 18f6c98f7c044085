/*
 * Turns a loaded file into one JSON object, prints JSON, and reads option values the subcommands
 * share. dataset_json only builds the object, so a caller can add further keys before print_json
 * writes it to stdout. The option helpers throw UsageError on input they refuse, which main
 * answers with the usage line and exit code 2.
 */
#include "cli/DatasetJson.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "cli/Command.h"
#include "core/i18n/Catalogue.h"

namespace veltaro::cli {

nlohmann::ordered_json dataset_json(const LoadedFile& file, std::optional<std::size_t> head) {
    using nlohmann::ordered_json;
    const Dataset& d = file.data;
    // Starting from object() and array() makes empty input print as {} or [], where a
    // default-constructed value would print null.
    ordered_json meta = ordered_json::object();
    for (auto& [key, value] : file.meta) {
        if (auto s = std::get_if<std::string>(&value)) meta[key] = *s;
        else if (auto n = std::get_if<std::int64_t>(&value)) meta[key] = *n;
        else meta[key] = std::get<std::vector<std::string>>(value);
    }
    ordered_json columns = ordered_json::array();
    for (std::size_t c = 0; c < d.column_count(); ++c)
        columns.push_back({{"name", d.column(c).name()}, {"kind", kind_name(d.column(c).kind())}});
    // head is capped at the rows present: 10 over 4 rows gives 4. row_count below still reports
    // the full number.
    std::size_t k = std::min(d.row_count(), head.value_or(d.row_count()));
    ordered_json labels = ordered_json::array();
    ordered_json cells = ordered_json::array();
    for (std::size_t r = 0; r < k; ++r) {
        labels.push_back(d.labels()[r]);
        ordered_json row = ordered_json::array();
        for (std::size_t c = 0; c < d.column_count(); ++c) {
            const Column& col = d.column(c);
            if (col.is_missing(r)) row.push_back(nullptr);
            else row.push_back(format_cell(col, r));
        }
        cells.push_back(std::move(row));
    }
    ordered_json out;
    out["meta"] = std::move(meta);
    out["row_count"] = d.row_count();
    out["columns"] = std::move(columns);
    out["row_labels"] = std::move(labels);
    out["cells"] = std::move(cells);
    return out;
}

void print_json(const nlohmann::ordered_json& j) {
    // Invalid UTF-8 in a file's texts is replaced rather than aborting the dump.
    std::cout << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

std::string option_value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError{"missing value for " + args[i]};
    // i is left on the value, so the caller's own ++i moves on to the next argument.
    return args[++i];
}

std::optional<std::size_t> parse_head(const std::string& value) {
    if (value == "all") return std::nullopt;
    // The digit test comes first because stoull alone would take "-1", wrapping it, and "12abc",
    // dropping the tail.
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw UsageError{"--head takes a number or all"};
    return std::stoull(value);
}

Translator translator_for(const std::string& lang) {
    for (auto code : LANGUAGES)
        if (code == lang) return Translator(lang);
    throw UsageError{"--lang takes de, en or es"};
}

} // namespace veltaro::cli
