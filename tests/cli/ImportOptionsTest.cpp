/*
 * Runs the command line program with import options on a logger export written in a German layout
 * and checks what each subcommand makes of it. The fixture writes that export into a fresh folder
 * and builds one command line per subcommand, with the same options put before the file. The tests
 * run these lines and then read standard output, the converted file and the history database. Exit
 * code 0 stands for a file read as chosen, 1 for a setting the file cannot use and 2 for a command
 * line that is wrong in itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/i18n/Translator.h"
#include "support/CliRun.h"
#include "support/WriteXlsx.h"

using veltaro::Translator;
using veltaro::test::CliRun;
using veltaro::test::read_file;
using veltaro::test::run_cli;
using veltaro::test::TempDir;

namespace {

// A logger's export: a title line, the header, a line of units, decimal
// commas, points as thousands separators, Windows-1252 text.
const std::string LOGGER_CSV = "Messfahrt 3, Halle \xC4\n"
                               "t;Temp \xB0" "C;Druck\n"
                               "s;\xB0" "C;Pa\n"
                               "0;21,5;1.013\n"
                               "1;22,0;1.014\n";
const std::vector<std::string> LOGGER_OPTIONS = {"--encoding", "cp1252", "--separator", ";", "--decimal", ",",
                                                 "--header-row", "2", "--skip", "1"};

class ImportOptions : public ::testing::Test {
protected:
    // Declared first because the initializers below call it, and members are initialized in the
    // order they are declared.
    TempDir dir;
    std::string csv = dir.write("logger.csv", LOGGER_CSV);
    std::string db = (dir.path() / "h" / "veltaro.db").string();
    std::string out_csv = (dir.path() / "out.csv").string();

    // Every subcommand that reads a file, with `options` before the file.
    struct Command {
        const char* name;
        std::vector<std::string> args;
    };
    // The order of the list is relied on: a test takes entry 0 as inspect and entry 1 as overview.
    // New subcommands belong at the end.
    std::vector<Command> commands(const std::vector<std::string>& options, const std::string& file) const {
        // Takes both parts by value so that head can grow and be returned. {"inspect", "--lang",
        // "en"} with the options {"--separator", ";"} and the tail {file} gives inspect --lang en
        // --separator ; FILE.
        auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
            head.insert(head.end(), options.begin(), options.end());
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        return {
            {"inspect", with({"inspect", "--lang", "en"}, {file})},
            {"overview", with({"overview", "--lang", "en"}, {file})},
            {"table", with({"table", "--lang", "en"}, {file})},
            {"convert", with({"convert", "--lang", "en"}, {file, out_csv})},
            {"plot", with({"plot", "--lang", "en"}, {file, (dir.path() / "out.svg").string()})},
            {"history import", with({"history", "--db", db, "import"}, {file})},
        };
    }
};

} // namespace

TEST_F(ImportOptions, EverySubcommandReadsTheFileAsChosen) {
    // This loop also leaves behind what the checks below read: convert writes out_csv, and history
    // import fills the database.
    for (const auto& c : commands(LOGGER_OPTIONS, csv)) {
        CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
    }
    CliRun inspect = run_cli(dir, commands(LOGGER_OPTIONS, csv)[0].args);
    auto j = nlohmann::json::parse(inspect.out);
    EXPECT_EQ(j["meta"]["encoding"], "cp1252");
    EXPECT_EQ(j["meta"]["separator"], ";");
    EXPECT_EQ(j["meta"]["import_settings"],
              nlohmann::json({"encoding=cp1252", "separator=;", "decimal=,", "header_row=2", "skip_rows=1"}));
    // Druck is an integer column because with a decimal comma the point in 1.013 separates
    // thousands, which gives 1013. Temp holds 21,5 and so becomes float, though 22,0 is shown as
    // 22.
    EXPECT_EQ(j["columns"], nlohmann::json::parse(R"([{"name":"t","kind":"integer"},
        {"name":"Temp \u00b0C","kind":"float"},{"name":"Druck","kind":"integer"}])"));
    EXPECT_EQ(j["cells"], nlohmann::json::parse(R"([["0","21.5","1013"],["1","22","1014"]])"));

    CliRun overview = run_cli(dir, commands(LOGGER_OPTIONS, csv)[1].args);
    EXPECT_NE(overview.out.find("\nAvailable Excel sheets:\t-\nSettings:\tEncoding: cp1252, Separator: \";\", "
                                "Decimal mark: \",\", Header row: 2, Rows to skip after the header: 1\n\n"),
              std::string::npos)
        << overview.out;
    // The converted file is UTF-8, so the single byte B0 of the degree sign has become C2 B0.
    // Lines end in CR LF and decimals have a point.
    EXPECT_NE(read_file(out_csv).find("t;Temp \xC2\xB0" "C;Druck\r\n0;21.5;1013\r\n"), std::string::npos)
        << read_file(out_csv);

    // The history keeps what was read: loaded back it is the same table.
    CliRun list = run_cli(dir, {"history", "--db", db, "list"});
    // One import went into this database, so entry 0 is that import; its table name is what load
    // takes.
    std::string stored = nlohmann::json::parse(list.out)[0]["dataset_table"];
    auto back = nlohmann::json::parse(run_cli(dir, {"history", "--db", db, "load", stored}).out);
    EXPECT_EQ(back["cells"], j["cells"]);
    EXPECT_EQ(back["columns"][1]["name"], "Temp \u00b0C");
}

TEST_F(ImportOptions, WithoutOptionsTheOverviewHasNoSettingsLine) {
    CliRun plain = run_cli(dir, {"overview", "--lang", "en", csv});
    ASSERT_EQ(plain.exit_code, 0) << plain.err;
    EXPECT_EQ(plain.out.find("Settings:"), std::string::npos) << plain.out;
    // The empty line follows the sheets line directly, in the place where the settings would
    // stand.
    EXPECT_NE(plain.out.find("\nAvailable Excel sheets:\t-\n\n"), std::string::npos) << plain.out;
    auto j = nlohmann::json::parse(run_cli(dir, {"inspect", csv}).out);
    EXPECT_FALSE(j["meta"].contains("import_settings"));
}

TEST_F(ImportOptions, ASettingTheFileCannotUseFailsWithTheReadersMessage) {
    std::string book = veltaro::test::write_xlsx(dir, "b.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "s");
        worksheet_write_string(ws, 0, 0, "a", nullptr);
        worksheet_write_number(ws, 1, 0, 1, nullptr);
    });
    const Translator en("en"), de("de");
    for (const auto& c : commands({"--separator", ";"}, book)) {
        SCOPED_TRACE(c.name);
        CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.exit_code, 1);
        // The history command line is built without --lang, so its message is expected in German.
        // The expected text comes from the translator, and EXPECT_EQ allows nothing else on
        // stderr.
        const Translator& t = std::string(c.name) == "history import" ? de : en;
        EXPECT_EQ(r.err, t.tr("err_setting_not_for_file", {{"setting", t.tr("setting_separator")}}) + "\n");
    }
    CliRun list = run_cli(dir, {"history", "--db", db, "list"});
    EXPECT_EQ(nlohmann::json::parse(list.out).size(), 0u) << "a failed import stores nothing";
}

TEST_F(ImportOptions, WrongUsageExitsWithTwo) {
    // Values of the wrong form, an option given twice, one without its value, and --skip on a list
    // that reads no file. All are refused as usage, with 2 rather than 1.
    const std::vector<std::vector<std::string>> cases = {
        {"inspect", "--separator", "ab", csv},
        {"inspect", "--separator", "7", csv},
        {"inspect", "--decimal", ";", csv},
        {"inspect", "--encoding", "utf-16", csv},
        {"inspect", "--header-row", "0", csv},
        {"inspect", "--header-row", "2x", csv},
        {"overview", "--skip", "-1", csv},
        {"table", "--skip", "1", "--skip", "2", csv},
        {"convert", csv, out_csv, "--header-row"},
        {"history", "--db", db, "list", "--skip", "1"},
    };
    for (const auto& args : cases) {
        CliRun r = run_cli(dir, args);
        // Each case has at least four entries, so args[1] and args[2] exist.
        EXPECT_EQ(r.exit_code, 2) << args[1] << " " << args[2] << ": " << r.err;
        EXPECT_NE(r.err.find("usage: veltaro-cli " + args[0]), std::string::npos) << r.err;
    }
}
