/*
 * Runs the table subcommand on 2,500 generated rows and checks the note, columns and rows of its
 * JSON. The values follow from the row number, so an expected cell can be worked out by hand.
 * Successful runs go through the fixture's table(), which completes the command line and parses
 * the output; the failure test calls run_cli itself because table() expects exit code 0. Two
 * limits shape the results: the step picks which rows are sampled, and the number of points caps
 * how many are shown.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/CliRun.h"

using veltaro::test::CliRun;
using veltaro::test::run_cli;

namespace {

class TableCli : public ::testing::Test {
protected:
    veltaro::test::TempDir dir;
    std::string csv;

    // One row per second on Time_s, so row n lies at n seconds.
    void SetUp() override {
        std::string text = "Time_s,Speed,Height,Note\n";
        // Row i holds i, i % 7 with .5 added, 2 * i and "n" with i % 3, so row 10 reads 10, 3.5,
        // 20, n1.
        for (int i = 0; i < 2500; ++i)
            text += std::to_string(i) + "," + std::to_string(i % 7) + ".5," + std::to_string(i * 2) + ",n" +
                    std::to_string(i % 3) + "\n";
        csv = dir.write("flug.csv", text);
    }

    // Takes the options alone and puts the subcommand before them and the file after them. The
    // list is passed by value, so the caller's copy stays as it was.
    nlohmann::json table(std::vector<std::string> args) {
        args.insert(args.begin(), "table");
        args.push_back(csv);
        CliRun r = run_cli(dir, args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        // After a failed run an empty object is returned instead of parsing stdout; looking up a
        // key in it gives null, so the caller's comparisons fail without an exception.
        return r.exit_code == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
    }
};

} // namespace

TEST_F(TableCli, DefaultsShowTheNormalViewSampledEveryTenSeconds) {
    nlohmann::json j = table({});
    // A step of 10 seconds would pick 250 of the 2,500 rows, but the default cap is 200 points,
    // hence 200/200.
    EXPECT_EQ(j["note"], "Normale Ansicht | alle Spalten | X-Spalte: Time_s | 200/200 Zeilen | Schrittweite 10 "
                         "Sekunden | Bereich: voller Bereich | 2,500 Zeilen im Bereich");
    EXPECT_EQ(j["columns"], nlohmann::json({"#", "Time_s", "Speed", "Height", "Note"}));
    ASSERT_EQ(j["rows"].size(), 200u);
    EXPECT_EQ(j["rows"][1], nlohmann::json({"11", "10", "3.5", "20", "n1"}));
    // The last of the 200 samples is row 199 * 10 = 1990, and "#" counts from 1.
    EXPECT_EQ(j["rows"][199][0], "1991");
}

TEST_F(TableCli, OptionsChooseWhatTheTabShows) {
    struct Case {
        std::vector<std::string> args;
        std::string note;
        std::vector<std::string> first_columns;
        std::size_t rows;
        std::vector<std::string> first_row;  // its first cells
    };
    // The note shows rows found over rows allowed: 100:199 holds 100 rows, every tenth makes 10,
    // so 10/200. With the row number as X and a cap of 1000, the whole file gives 2500 / 10 = 250.
    // In the transposed view the quantities are the rows and the times the columns, so 0:20 gives
    // the columns 0, 10 and 20, and the default scope is the plotted columns instead of all.
    const std::vector<Case> cases = {
        {{"--range", "100:199"},
         "Normale Ansicht | alle Spalten | X-Spalte: Time_s | 10/200 Zeilen | Schrittweite 10 Sekunden | "
         "Bereich: 100 bis 199 | 100 Zeilen im Bereich",
         {"#", "Time_s"}, 10, {"101", "100", "2.5", "200", "n1"}},
        {{"--points", "25", "--step", "1", "--scope", "plot", "--y", "Height"},
         "Normale Ansicht | nur Diagrammwerte | X-Spalte: Time_s | 25/25 Zeilen | Schrittweite 1 Sekunden | "
         "Bereich: voller Bereich | 2,500 Zeilen im Bereich",
         {"#", "Time_s", "Height"}, 25, {"1", "0", "0"}},
        {{"--x", "[Index] Zeilennummer", "--points", "1000", "--lang", "en"},
         "Normal view | all columns | X column: # | 250/1000 rows | Step size 10 points | Range: full range | "
         "2,500 rows in range",
         {"#", "Time_s", "Speed"}, 250, {"1", "0", "0.5", "0", "n0"}},
        {{"--mode", "transposed", "--points", "50"},
         "Transponiert | nur Diagrammwerte | 2 Messgrößen | 50/50 Zeitpunkte | Schrittweite 10 Sekunden | "
         "Bereich: voller Bereich",
         {"Messgröße", "0", "10"}, 2, {"▶ Speed", "0.5", "3.5"}},
        {{"--mode", "transposed", "--scope", "all", "--range", "0:20", "--lang", "es"},
         "Transpuesta | todas las columnas | 4 magnitudes | 3/200 puntos | Paso 10 segundos | Rango: 0 bis 20",
         {"Messgröße", "0", "10", "20"}, 4, {"▶ Time_s", "0", "10", "20"}},
        {{"--mode", "transposed", "--scope", "numeric", "--range", "0:20"},
         "Transponiert | alle numerischen Spalten | 3 Messgrößen | 3/200 Zeitpunkte | Schrittweite 10 Sekunden | "
         "Bereich: 0 bis 20",
         {"Messgröße"}, 3, {"▶ Time_s", "0", "10", "20"}},
        // A zoom beside the data: the note alone.
        {{"--range", "5000:6000"}, "Normale Ansicht | Keine Daten im Bereich 5000 bis 6000", {}, 0, {}},
        {{"--mode", "transposed", "--range", "5000:6000"}, "Transponiert | Keine Daten im Bereich 5000 bis 6000",
         {}, 0, {}},
    };
    for (const Case& c : cases) {
        std::string label;
        for (auto& a : c.args) label += a + " ";
        SCOPED_TRACE(label);
        nlohmann::json j = table(c.args);
        EXPECT_EQ(j["note"], c.note);
        // Only the leading columns are listed in a case, so the result may have more; the size
        // check keeps the loop below inside the array.
        ASSERT_GE(j["columns"].size(), c.first_columns.size());
        for (std::size_t i = 0; i < c.first_columns.size(); ++i) EXPECT_EQ(j["columns"][i], c.first_columns[i]);
        // An empty list in a case means that no columns may come back at all, which the loop above
        // would not notice.
        if (c.first_columns.empty()) EXPECT_TRUE(j["columns"].empty());
        ASSERT_EQ(j["rows"].size(), c.rows);
        // Without rows there is no first row to compare.
        if (!c.rows) continue;
        ASSERT_GE(j["rows"][0].size(), c.first_row.size());
        for (std::size_t i = 0; i < c.first_row.size(); ++i) EXPECT_EQ(j["rows"][0][i], c.first_row[i]);
    }
}

TEST_F(TableCli, WrongUsageAndFailures) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // Code 2 covers what the command line alone shows to be wrong, including a pair of options
    // that do not fit and "10s", which only begins as a number. Code 1 covers names that must be
    // looked up in the data, and also a range that is not numeric.
    const std::vector<Case> cases = {
        {{"--scope", "numeric"}, 2, "--scope numeric needs --mode transposed"},
        {{"--mode", "sideways"}, 2, "--mode takes normal or transposed"},
        {{"--scope", "some"}, 2, "--scope takes all, plot or numeric"},
        {{"--points", "0"}, 2, "--points takes a whole number of at least 1"},
        {{"--step", "10s"}, 2, "--step takes a whole number of at least 1"},
        {{"--lang", "fr"}, 2, "--lang takes de, en or es"},
        {{"--wide"}, 2, "unknown option --wide"},
        {{"--x", "Uhrzeit"}, 1, "no time line \"Uhrzeit\""},
        {{"--y", "Note"}, 1, "no numeric column \"Note\" in the Y list"},
        {{"--range", "a:b"}, 1, "--range a:b: expected LEFT:RIGHT as numbers"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"table"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(csv);
        CliRun r = run_cli(dir, args);
        SCOPED_TRACE(c.err);
        EXPECT_EQ(r.exit_code, c.code);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // Nothing may reach stdout on failure, so a caller reading JSON never gets half a table.
        EXPECT_TRUE(r.out.empty());
    }
    CliRun missing = run_cli(dir, {"table", (dir.path() / "fehlt.csv").string()});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.err.find("CSV konnte nicht gelesen werden"), std::string::npos) << missing.err;
    // Leaving out the file is wrong usage (2), unlike naming one that does not exist (1).
    EXPECT_EQ(run_cli(dir, {"table"}).exit_code, 2);
}
