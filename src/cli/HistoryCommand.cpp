// veltaro-cli history: the import history database from the command line.
#include <algorithm>
#include <iostream>

#include "cli/Command.h"
#include "cli/DatasetJson.h"
#include "cli/LoadedFileReport.h"
#include "cli/ImportOptions.h"
#include "core/data/DataFileLoader.h"
#include "core/history/DataRepository.h"
#include "core/history/ReloadMeta.h"

namespace veltaro::cli {

namespace {

// Accepts plain digits only, so a sign, a space or an empty text is a usage error: "-5" is refused
// and "007" gives 7. `what` is the argument's name at the front of the message.
std::int64_t parse_whole(const std::string& text, const char* what) {
    // Eighteen digits reach at most 999999999999999999, which fits a 64-bit integer, so std::stoll
    // below cannot throw out_of_range. The price is that 19-digit numbers are refused even where
    // they would fit.
    bool digits = !text.empty() && text.size() <= 18 &&
                  std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) throw UsageError{std::string(what) + " takes a whole number"};
    return std::stoll(text);
}

// Reads the file as the other subcommands do and stores the Dataset. The output pairs each name in
// the mapping with the SQL name the repository gave it, so a caller can query the new table.
int import_file(DataRepository& repo, const Translator& t, const std::string& path, const ImportSettings& import) {
    LoadedFile file = DataFileLoader::load_file(path, t, {}, import);
    SaveOptions options;
    options.sheet_name = meta_text(file.meta, "sheet_name");
    SavedImport saved = repo.save_dataframe(path, file.data, options);
    nlohmann::ordered_json mapping = nlohmann::ordered_json::object();
    // ordered_json keeps the order of insertion, so the names are printed in the order in which
    // saved.mapping yields them.
    for (auto& [name, sql_name] : saved.mapping) mapping[name] = sql_name;
    print_json({{"table_name", saved.table_name}, {"mapping", mapping}});
    return 0;
}

int list_imports(DataRepository& repo, int limit) {
    // Created as an array, so an empty history prints [] and not null.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (auto& e : repo.recent_imports(limit)) {
        rows.push_back({{"id", e.id},
                        {"imported_at", e.imported_at},
                        {"file_path", e.file_path},
                        {"dataset_table", e.dataset_table},
                        {"row_count", e.row_count},
                        {"column_count", e.column_count}});
    }
    print_json(rows);
    return 0;
}

int load_table(DataRepository& repo, const std::string& table, std::optional<std::size_t> head) {
    LoadedImport loaded = repo.load_import_dataframe(table);
    // A stored import has no reader's meta, so one is built from the recorded file path; with it
    // the report has the same form as for a file just opened.
    print_json(loaded_file_report(LoadedFile{loaded.data, history_file_meta(loaded.file_path)}, head));
    return 0;
}

// The table name goes to stdout once the delete has committed; a rewrite of
// the file that follows is announced on stderr, as the window's status line does.
int delete_entry(DataRepository& repo, const Translator& t, std::int64_t id) {
    // std::endl flushes, so the output is visible before the reclaim starts. If reclaim_space
    // throws, the exit code is 1 although this line is already out.
    std::cout << repo.delete_import(id) << std::endl;
    if (repo.space_worth_reclaiming()) {
        std::cerr << t.tr("status_reclaiming_space") << std::endl;
        repo.reclaim_space();
    }
    return 0;
}

int history(const std::vector<std::string>& args) {
    std::string db_path;
    std::vector<std::string> rest;
    std::optional<std::size_t> head;
    ImportSettings import;
    bool import_options = false;
    int limit = 50;
    // Options may stand before or after the subcommand. An unrecognised argument, even one
    // starting with --, lands in `rest` and counts as a word there: "list --foo" has two words and
    // is refused below.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (take_import_option(args, i, import)) {
            import_options = true;
            continue;
        }
        // --limit is cut to 1'000'000'000 while still 64 bits wide, because parse_whole may return
        // 18 digits and the cast to int would not hold them.
        if (args[i] == "--db") db_path = option_value(args, i);
        else if (args[i] == "--head") head = parse_head(option_value(args, i));
        else if (args[i] == "--limit") limit = int(std::min<std::int64_t>(parse_whole(option_value(args, i), "--limit"), 1'000'000'000));
        else rest.push_back(args[i]);
    }
    if (rest.empty()) throw UsageError{"missing subcommand"};
    const std::string& sub = rest[0];
    bool known = (sub == "list" && rest.size() == 1) || ((sub == "import" || sub == "load" || sub == "delete") && rest.size() == 2);
    if (!known) throw UsageError{"unknown subcommand or wrong arguments: " + sub};
    if (import_options && sub != "import") throw UsageError{"the options of reading a file belong to import"};
    // Parsed before the repository is opened, so a malformed id ends as wrong usage without
    // touching the database.
    std::int64_t id = sub == "delete" ? parse_whole(rest[1], "delete") : 0;

    Translator t("de");
    const std::string activity = sub == "import" ? "import " + rest[1]
                                 : sub == "list" ? std::string("list the imports")
                                 : sub == "load" ? "load " + rest[1]
                                                 : "delete import " + rest[1];
    // The repository is opened inside the work, so a database that cannot be opened also ends in
    // one line and exit 1. Capturing by reference is fine because the work runs before this call
    // returns.
    return report_failures(activity, [&] {
        DataRepository repo(db_path.empty() ? default_db_path() : db_path, t);
        if (sub == "import") return import_file(repo, t, rest[1], import);
        if (sub == "list") return list_imports(repo, limit);
        if (sub == "load") return load_table(repo, rest[1], head);
        return delete_entry(repo, t, id);
    });
}

// Constructed during static initialisation, before main runs; IMPORT_OPTIONS_USAGE is a constexpr
// pointer and therefore ready by then.
const CommandRegistrar registrar("history",
                                 std::string("history [--db PATH] import ") + IMPORT_OPTIONS_USAGE +
                                     " FILE | list [--limit N] | load TABLE [--head K|all] | delete ID",
                                 history);

} // namespace

} // namespace veltaro::cli
