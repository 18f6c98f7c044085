#include <gtest/gtest.h>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "support/Failure.h"
#include "support/TempDir.h"
#include "support/WriteXlsx.h"

using namespace veltaro;
using veltaro::test::failure_message;
using veltaro::test::TempDir;

TEST(DataFileLoader, SuffixIsTheLowerCasedLastPointPart) {
    const std::pair<const char*, const char*> cases[] = {
        {"DATA.CSV", ".csv"}, {"/a.b/trip.log.txt", ".txt"}, {"trip.TXT", ".txt"}, {"data.tsv", ".tsv"},
        {"noext", ""},        {".profile", ""},             {"name.", ""},        {"/dir.x/noext", ""},
    };
    for (auto [path, suffix] : cases) EXPECT_EQ(DataFileLoader::suffix_of(path), suffix) << path;
}

TEST(DataFileLoader, ChoosesTheReaderBySuffixAlone) {
    TempDir dir;
    Translator t("en");
    // Upper-case suffix reaches the CSV reader.
    LoadedFile f = DataFileLoader::load_file(dir.write("DATA.CSV", "a,b\n1,2\n"), t);
    EXPECT_EQ(meta_text(f.meta, "format"), "CSV");

    auto message = [&](const std::string& name) {
        return failure_message([&] { DataFileLoader::load_file(dir.write(name, "a,b\n1,2\n"), t); });
    };
    EXPECT_EQ(message("data.tsv"), t.tr("err_unsupported_format"));
    EXPECT_EQ(message("noext"), t.tr("err_unsupported_format"));
    // A comma-separated file named .txt goes to the log reader and fails there.
    EXPECT_NE(message("trip.log.txt"), t.tr("err_unsupported_format"));
    EXPECT_NE(message("trip.TXT"), t.tr("err_unsupported_format"));
    EXPECT_NE(message("book.xlsx"), t.tr("err_unsupported_format"));
}

TEST(DataFileLoader, ASheetIsChosenThroughTheSameEntryAsEveryLoad) {
    TempDir dir;
    Translator t("en");
    std::string book = veltaro::test::write_xlsx(dir, "book.xlsx", [](lxw_workbook* wb) {
        for (const char* name : {"erstes", "zweites"}) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, name);
            worksheet_write_string(ws, 0, 0, name, nullptr);
            worksheet_write_number(ws, 1, 0, 1, nullptr);
        }
    });
    EXPECT_EQ(DataFileLoader::sheet_names(book, t), (std::vector<std::string>{"erstes", "zweites"}));
    std::uint64_t last_report = 0;
    LoadControl control([&](std::uint64_t done, std::uint64_t) { last_report = done; }, nullptr);
    ImportSettings second_sheet;
    second_sheet.sheet.choose("zweites");
    LoadedFile second = DataFileLoader::load_file(book, t, control, second_sheet);
    EXPECT_EQ(meta_text(second.meta, "sheet_name"), "zweites");
    EXPECT_EQ(second.data.names(), std::vector<std::string>{"zweites"});
    EXPECT_EQ(last_report, LoadControl::TOTAL);

    // Files of the other readers have no sheets to offer, and none to choose.
    std::string csv = dir.write("a.csv", "a\n1\n");
    std::string log = dir.write("a.log", "a\n");
    ImportSettings first_sheet;
    first_sheet.sheet.choose("erstes");
    for (const std::string& path : {csv, log}) {
        EXPECT_TRUE(DataFileLoader::sheet_names(path, t).empty()) << path;
        EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(path, t, {}, first_sheet); }),
                  t.tr("err_sheet_without_workbook", {{"sheet", "erstes"}}))
            << path;
    }
    EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(dir.write("a.tsv", "a\n"), t, {}, first_sheet); }),
              t.tr("err_unsupported_format"));
}
