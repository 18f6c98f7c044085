/*
 * Checks the --sheet option across the subcommands that read a file. The fixture writes a workbook
 * of several sheets and builds one command line per subcommand, so the same bad choice can be put
 * to each of them. The good choices are checked one subcommand at a time, because each shows the
 * chosen sheet in its own form: JSON, text lines, a CSV file or a stored table. Expected error
 * texts are taken from Translator, so a test follows a changed wording but still fixes which
 * message is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/i18n/Translator.h"
#include "support/CliRun.h"
#include "support/DatasetsWorkbook.h"

using veltaro::Translator;
using veltaro::test::CliRun;
using veltaro::test::read_file;
using veltaro::test::run_cli;
using veltaro::test::TempDir;

namespace {

class SheetOption : public ::testing::Test {
protected:
    // Declared first because the members below use it in their initializers.
    TempDir dir;
    std::string book = veltaro::test::write_datasets_xlsx(dir);
    // The fixture does not create the folder "h"; the import has to work without it.
    std::string db = (dir.path() / "h" / "veltaro.db").string();
    std::string out_csv = (dir.path() / "out.csv").string();

    // Every subcommand that reads a file, with --sheet NAME before the file.
    struct Command {
        const char* name;
        std::vector<std::string> args;
    };
    // The history command gets no --lang, which is why its messages are compared with the German
    // ones. The convert and plot lines also need an output path after the file.
    std::vector<Command> commands(const std::string& sheet, const std::string& file) const {
        return {
            {"inspect", {"inspect", "--lang", "en", "--sheet", sheet, file}},
            {"overview", {"overview", "--lang", "en", "--sheet", sheet, file}},
            {"table", {"table", "--lang", "en", "--sheet", sheet, file}},
            {"convert", {"convert", "--lang", "en", "--sheet", sheet, file, out_csv}},
            {"plot", {"plot", "--lang", "en", "--sheet", sheet, file, (dir.path() / "out.svg").string()}},
            {"history import", {"history", "--db", db, "import", "--sheet", sheet, file}},
        };
    }
};

} // namespace

TEST_F(SheetOption, EverySubcommandReadsTheChosenSheet) {
    CliRun inspect = run_cli(dir, {"inspect", "--sheet", "mtcars", book});
    ASSERT_EQ(inspect.exit_code, 0) << inspect.err;
    auto j = nlohmann::json::parse(inspect.out);
    EXPECT_EQ(j["meta"]["sheet_name"], "mtcars");
    // The list names the workbook's sheets in order, whichever one was chosen.
    EXPECT_EQ(j["meta"]["workbook_sheets"], nlohmann::json(veltaro::test::DATASETS_SHEETS));
    EXPECT_EQ(j["row_count"], 4);
    EXPECT_EQ(j["columns"][0]["name"], "mpg");
    // Without the option the first sheet is read.
    EXPECT_EQ(nlohmann::json::parse(run_cli(dir, {"inspect", book}).out)["meta"]["sheet_name"], "iris");

    CliRun overview = run_cli(dir, {"overview", "--sheet", "quakes", book});
    ASSERT_EQ(overview.exit_code, 0) << overview.err;
    EXPECT_NE(overview.out.find("Excel-Blatt:\tquakes\n"), std::string::npos) << overview.out;
    // The row count belongs to the chosen sheet: quakes has 2 rows where mtcars has 4.
    EXPECT_NE(overview.out.find("Zeilen:\t2\n"), std::string::npos) << overview.out;

    CliRun table = run_cli(dir, {"table", "--sheet", "chickwts", "--y", "weight", book});
    ASSERT_EQ(table.exit_code, 0) << table.err;
    auto t = nlohmann::json::parse(table.out);
    // The column feed is not among the --y columns and still appears, because the normal view
    // shows all columns of the sheet.
    EXPECT_NE(std::find(t["columns"].begin(), t["columns"].end(), "feed"), t["columns"].end()) << t["columns"];
    EXPECT_NE(t["note"].get<std::string>().find("| 2 Zeilen im Bereich"), std::string::npos) << t["note"];

    CliRun convert = run_cli(dir, {"convert", "--sheet", "chickwts", book, out_csv});
    ASSERT_EQ(convert.exit_code, 0) << convert.err;
    // The export separates fields with semicolons and ends lines with CR LF.
    EXPECT_NE(read_file(out_csv).find("weight;feed\r\n179;horsebean\r\n"), std::string::npos) << read_file(out_csv);

    CliRun import = run_cli(dir, {"history", "--db", db, "import", "--sheet", "quakes", book});
    ASSERT_EQ(import.exit_code, 0) << import.err;
    // The import reports the name it stored the table under, and load takes that name, not the
    // name of the file or sheet.
    std::string stored = nlohmann::json::parse(import.out)["table_name"];
    CliRun load = run_cli(dir, {"history", "--db", db, "load", stored});
    ASSERT_EQ(load.exit_code, 0) << load.err;
    auto back = nlohmann::json::parse(load.out);
    EXPECT_EQ(back["row_count"], 2);
    EXPECT_EQ(back["columns"][0]["name"], "lat");
}

TEST_F(SheetOption, AnUnknownOrEmptySheetFailsWithTheReadersMessage) {
    const Translator en("en"), de("de");
    const std::string sheets = "iris, mtcars, chickwts, quakes, leer";
    // "Iris" differs from the sheet "iris" only in its first letter, so this also holds the rule
    // that sheet names are matched with their case.
    for (const auto& c : commands("Iris", book)) {
        SCOPED_TRACE(c.name);
        CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.out, "");
        // The history speaks German, as its other messages do.
        const Translator& t = std::string(c.name) == "history import" ? de : en;
        EXPECT_EQ(r.err, t.tr("err_excel_unknown_sheet", {{"sheet", "Iris"}, {"sheets", sheets}}) + "\n");
        // Both sides of the comparison above come from the same translation, so the list is
        // checked once more against plain text, which proves that the placeholder was filled in.
        EXPECT_NE(r.err.find(sheets), std::string::npos) << r.err;
    }
    // "leer" is a sheet the workbook does have, so the name is found and the failure comes from
    // its having no content.
    for (const auto& c : commands("leer", book)) {
        SCOPED_TRACE(c.name);
        CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.exit_code, 1);
        const Translator& t = std::string(c.name) == "history import" ? de : en;
        EXPECT_EQ(r.err, t.tr("err_excel_no_sheet") + "\n");
    }
    // A CSV file has no sheet to choose.
    std::string csv = dir.write("a.csv", "a\n1\n");
    for (const auto& c : commands("iris", csv)) {
        SCOPED_TRACE(c.name);
        CliRun r = run_cli(dir, c.args);
        EXPECT_EQ(r.exit_code, 1);
        const Translator& t = std::string(c.name) == "history import" ? de : en;
        EXPECT_EQ(r.err, t.tr("err_sheet_without_workbook", {{"sheet", "iris"}}) + "\n");
    }
    CliRun list = run_cli(dir, {"history", "--db", db, "list"});
    // Three imports failed above, one in each loop, and none may leave an entry.
    EXPECT_EQ(nlohmann::json::parse(list.out).size(), 0u) << "a failed import stores nothing";
}

TEST_F(SheetOption, WrongUsageExitsWithTwo) {
    // A --sheet without a value, --sheet given twice (even with the same name), and --sheet on a
    // history action that reads no file.
    const std::vector<std::vector<std::string>> cases = {
        {"inspect", book, "--sheet"},
        {"inspect", "--sheet", "iris", "--sheet", "mtcars", book},
        {"overview", "--sheet", "iris", "--sheet", "iris", book},
        {"convert", book, out_csv, "--sheet"},
        {"history", "--db", db, "list", "--sheet", "iris"},
    };
    for (const auto& args : cases) {
        CliRun r = run_cli(dir, args);
        EXPECT_EQ(r.exit_code, 2) << args.back() << ": " << r.err;
        // The usage text is that of the subcommand that was called, so args[0] completes the
        // expected line.
        EXPECT_NE(r.err.find("usage: veltaro-cli " + args[0]), std::string::npos) << r.err;
    }
}

TEST_F(SheetOption, AWorkbooksLabelAndRowsFollowItsNameAndFirstRow) {
    // An Office Open XML workbook saved under .xls is labelled by its name.
    std::string really = veltaro::test::write_datasets_xlsx(dir, "really.xls");
    CliRun r = run_cli(dir, {"inspect", really});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["meta"]["format"], "XLS");

    // Rows 1 and 2 and column A empty: the empty first row is the header.
    CliRun g = run_cli(dir, {"inspect", std::string(VELTARO_TEST_DATA_DIR) + "/xls/geometry.xls"});
    ASSERT_EQ(g.exit_code, 0) << g.err;
    auto j = nlohmann::json::parse(g.out);
    EXPECT_EQ(j["row_count"], 4);
    EXPECT_EQ(j["row_labels"], nlohmann::json::parse("[1,2,3,4]"));
    // Columns without a header are named by their place in the sheet, counted from 0: A is 0 and
    // empty, so the first column kept is B, number 1. The row labels work alike: the empty row 2
    // would be 0, so the labels start at 1.
    EXPECT_EQ(j["columns"][0]["name"], "Unnamed: 1");
}
