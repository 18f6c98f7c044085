#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/history/DataRepository.h"
#include "core/i18n/Translator.h"
#include "support/CliRun.h"

using namespace veltaro;
using veltaro::test::CliRun;
using veltaro::test::run_cli;
using veltaro::test::TempDir;

namespace {


struct FilledHistory {
    TempDir dir;
    std::string db = (dir.path() / "h" / "veltaro.db").string();
    std::string first_table, second_table;

    FilledHistory() {
        Translator tr;
        DataRepository repo(db, tr);
        TextColumnBuilder names;
        names.add_text("Höhe");
        names.add_missing();
        first_table = repo.save_dataframe("/data/first.log.txt",
                                          Dataset({Column::integers("n", {1, 2}), names.finish("Zeit | Name")}))
                          .table_name;
        second_table = repo.save_dataframe("/data/second", Dataset({Column::floats("Temp (°C)", {1.5, 2.5, 3.5})})).table_name;
    }
};

} // namespace

TEST(HistoryCli, ListsImportsNewestFirst) {
    FilledHistory h;
    CliRun r = run_cli(h.dir, {"history", "--db", h.db, "list"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto rows = nlohmann::json::parse(r.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["file_path"], "/data/second");
    EXPECT_EQ(rows[0]["dataset_table"], h.second_table);
    EXPECT_EQ(rows[0]["row_count"], 3);
    EXPECT_EQ(rows[1]["column_count"], 2);
    std::vector<std::string> keys;
    for (auto& [key, value] : rows[1].items()) keys.push_back(key);
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_GT(rows[0]["id"].get<int>(), rows[1]["id"].get<int>());

    CliRun limited = run_cli(h.dir, {"history", "--db", h.db, "list", "--limit", "1"});
    EXPECT_EQ(nlohmann::json::parse(limited.out).size(), 1u);
}

TEST(HistoryCli, LoadPrintsTheReloadedDatasetWithHistoryMeta) {
    FilledHistory h;
    CliRun r = run_cli(h.dir, {"history", "--db", h.db, "load", h.first_table, "--head", "1"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["meta"]["format"], "TXT");
    EXPECT_EQ(j["meta"]["encoding"], "aus SQLite geladen");
    EXPECT_EQ(j["meta"]["separator"], "-");
    EXPECT_EQ(j["row_count"], 2);
    EXPECT_EQ(j["columns"][1]["name"], "Zeit | Name");
    EXPECT_EQ(j["cells"], nlohmann::json::parse(R"([["1", "Höhe"]])"));

    CliRun plain = run_cli(h.dir, {"history", "--db", h.db, "load", h.second_table});
    EXPECT_EQ(nlohmann::json::parse(plain.out)["meta"]["format"], "Historie");
}

TEST(HistoryCli, DeletePrintsTheTableAndFailuresExitOne) {
    FilledHistory h;
    CliRun list = run_cli(h.dir, {"history", "--db", h.db, "list"});
    std::string id = std::to_string(nlohmann::json::parse(list.out)[1]["id"].get<int>());

    CliRun r = run_cli(h.dir, {"history", "--db", h.db, "delete", id});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, h.first_table + "\n");

    const std::pair<std::vector<std::string>, std::string> failures[] = {
        {{"history", "--db", h.db, "delete", id}, "Import-ID nicht gefunden: " + id + "\n"},
        {{"history", "--db", h.db, "load", h.first_table}, "Import-Tabelle nicht gefunden: " + h.first_table + "\n"},
    };
    for (auto& [args, message] : failures) {
        CliRun f = run_cli(h.dir, args);
        EXPECT_EQ(f.exit_code, 1);
        EXPECT_EQ(f.err, message);
        EXPECT_EQ(f.out, "");
    }
}

TEST(HistoryCli, WrongUsageExitsTwo) {
    TempDir dir;
    std::string db = (dir.path() / "u.db").string();
    const std::vector<std::string> cases[] = {
        {"history", "--db", db},
        {"history", "--db", db, "frobnicate"},
        {"history", "--db", db, "delete", "abc"},
        {"history", "--db", db, "load"},
        {"history", "--db"},
    };
    for (auto& args : cases) EXPECT_EQ(run_cli(dir, args).exit_code, 2) << args.back();
}

TEST(HistoryCli, UnusableDatabaseFailsAndKeepsTheFile) {
    TempDir dir;
    std::string db = dir.write("veltaro.db", "plain text, no database");
    CliRun r = run_cli(dir, {"history", "--db", db, "list"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(db), std::string::npos) << r.err;
    EXPECT_EQ(veltaro::test::read_file(db), "plain text, no database");
}

TEST(HistoryCli, ImportStoresAFileAndPrintsTableAndMapping) {
    TempDir dir;
    std::string db = (dir.path() / "i.db").string();
    std::string csv = dir.write("mess.csv", "Zeit;Temp (°C)\n1;20,5\n2;21,0\n");
    CliRun r = run_cli(dir, {"history", "--db", db, "import", csv});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    auto j = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(j["mapping"].dump(), R"J({"Zeit":"Zeit","Temp (°C)":"Temp_C"})J");
    CliRun list = run_cli(dir, {"history", "--db", db, "list"});
    auto rows = nlohmann::json::parse(list.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["dataset_table"], j["table_name"]);
    EXPECT_EQ(rows[0]["file_path"], csv);
    EXPECT_EQ(rows[0]["row_count"], 2);

    CliRun missing = run_cli(dir, {"history", "--db", db, "import", (dir.path() / "gone.xlsx").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(nlohmann::json::parse(run_cli(dir, {"history", "--db", db, "list"}).out).size(), 1u);
}
