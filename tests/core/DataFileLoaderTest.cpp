/*
 * Checks the single entry through which data files are loaded: the suffix picks the reader, import
 * settings may name a workbook sheet, and a LoadControl carries progress reports out of the read.
 * Most tests write small files into a temporary directory and compare the failure text with the
 * translated message. The last one uses the progress callback to alter a file while its own load
 * is still running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "support/Failure.h"
#include "support/TempDir.h"
#include "support/WriteXlsx.h"

using namespace veltaro;
using veltaro::test::failure_message;
using veltaro::test::TempDir;

TEST(DataFileLoader, SuffixIsTheLowerCasedLastPointPart) {
    // A leading point, as in .profile, or a trailing one gives no suffix, and points in directory
    // names do not count.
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

    // Every name gets the same well-formed CSV bytes, so a different message can only come from
    // the suffix.
    auto message = [&](const std::string& name) {
        return failure_message([&] { DataFileLoader::load_file(dir.write(name, "a,b\n1,2\n"), t); });
    };
    EXPECT_EQ(message("data.tsv"), t.tr("err_unsupported_format"));
    EXPECT_EQ(message("noext"), t.tr("err_unsupported_format"));
    // A comma-separated file named .txt goes to the log reader and fails there.
    EXPECT_NE(message("trip.log.txt"), t.tr("err_unsupported_format"));
    // Any other message shows that the suffix was accepted and the chosen reader then refused the
    // content.
    EXPECT_NE(message("trip.TXT"), t.tr("err_unsupported_format"));
    EXPECT_NE(message("book.xlsx"), t.tr("err_unsupported_format"));
}

TEST(DataFileLoader, ASheetIsChosenThroughTheSameEntryAsEveryLoad) {
    TempDir dir;
    Translator t("en");
    std::string book = veltaro::test::write_xlsx(dir, "book.xlsx", [](lxw_workbook* wb) {
        for (const char* name : {"erstes", "zweites"}) {
            lxw_worksheet* ws = workbook_add_worksheet(wb, name);
            // Each sheet carries its own name as its column header, so the loaded column tells
            // which sheet the data came from.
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
    // The metadata could name the right sheet over the wrong data; the column name rules that out.
    EXPECT_EQ(second.data.names(), std::vector<std::string>{"zweites"});
    // Progress has to end at the full total, also when a sheet was chosen.
    EXPECT_EQ(last_report, LoadControl::TOTAL);

    // Files of the other readers have no sheets to offer, and none to choose.
    std::string csv = dir.write("a.csv", "a\n1\n");
    std::string log = dir.write("a.log", "a\n");
    ImportSettings first_sheet;
    first_sheet.sheet.choose("erstes");
    for (const std::string& path : {csv, log}) {
        // No sheets is an empty list here, not a failure.
        EXPECT_TRUE(DataFileLoader::sheet_names(path, t).empty()) << path;
        EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(path, t, {}, first_sheet); }),
                  t.tr("err_sheet_without_workbook", {{"sheet", "erstes"}}))
            << path;
    }
    // With both an unknown suffix and a sheet chosen, the suffix is what gets reported.
    EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(dir.write("a.tsv", "a\n"), t, {}, first_sheet); }),
              t.tr("err_unsupported_format"));
}

// A file truncated, rewritten or replaced while it is read once loaded as a
// mix of old and new bytes (a truncated 770 MB CSV gave 3.7 million rows, exit
// 0). The change is made from the progress report in the middle of the read,
// after the CSV reader's head and the log's and the workbook's opening.
TEST(DataFileLoader, AFileThatChangesWhileItIsReadFailsAndSaysSo) {
    namespace fs = std::filesystem;
    TempDir dir;
    Translator t("en");
    std::string csv = "Zeit;Wert;Ort\n";
    // Large enough for progress reports to arrive between the start and the end; the change below
    // depends on one.
    for (int i = 0; i < 120'000; ++i) csv += std::to_string(i) + ";" + std::to_string(i % 97) + ",5;Halle\n";
    std::string log = "# Flug\n000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n";
    for (int i = 1; i <= 2'000; ++i) log += std::to_string(i * 100) + ";4200434692;1;1;2;" + std::to_string(480 + i % 9) + "\n";
    const std::string xlsx = veltaro::test::write_xlsx(dir, "book.xlsx", [](lxw_workbook* wb) {
        lxw_worksheet* sheet = workbook_add_worksheet(wb, "Daten");
        worksheet_write_string(sheet, 0, 0, "Wert", nullptr);
        for (int r = 1; r <= 5'000; ++r) worksheet_write_number(sheet, lxw_row_t(r), 0, r, nullptr);
    });
    const std::string other = "a;b\n1;2\n";
    // Same order as change_names, since both are indexed by k. The second entry rewrites the
    // existing file, while the third moves a different file onto the path.
    const std::function<void(const std::string&)> changes[] = {
        [](const std::string& p) { fs::resize_file(p, 0); },
        [&](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << other; },
        [&](const std::string& p) {
            std::ofstream(p + ".new", std::ios::binary) << other;
            fs::rename(p + ".new", p);
        },
        [](const std::string& p) { fs::remove(p); },
    };
    const char* const change_names[] = {"truncated to 0 bytes", "overwritten in place", "replaced", "deleted"};
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        // The workbook has no bytes here because it is copied from the finished file instead of
        // being written from a string.
        for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"data.csv", csv}, {"flug.log", log}, {"book.xlsx", ""}}) {
            SCOPED_TRACE(name + ": " + change_names[k]);
            // Changes hit a copy, so the original workbook is still whole for the load at the end.
            const std::string path = name == "book.xlsx" ? (dir.path() / "book_copy.xlsx").string() : dir.write(name, bytes);
            // An earlier round may have left a changed copy behind, which has to be overwritten.
            if (name == "book.xlsx") fs::copy_file(xlsx, path, fs::copy_options::overwrite_existing);
            bool changed = false;
            LoadControl control(
                [&](std::uint64_t done, std::uint64_t total) {
                    // Acts once, on the first report strictly between start and end. At 0 the
                    // change could precede the read, and at the total it could come too late to
                    // matter.
                    if (changed || done == 0 || done == total) return;
                    changes[k](path);
                    changed = true;
                },
                nullptr);
            EXPECT_EQ(failure_message([&] { DataFileLoader::load_file(path, t, control); }), t.tr("err_file_changed"));
            // Tells a missed change apart from an undetected one: the flag stays false if no
            // report came from the middle of the read.
            EXPECT_TRUE(changed);
        }
    }
    // Unchanged, the same files load.
    EXPECT_EQ(DataFileLoader::load_file(dir.write("data.csv", csv), t).data.row_count(), 120'000u);
    // Rows 1 to 5000 of the sheet; row 0 is the header and is not counted.
    EXPECT_EQ(DataFileLoader::load_file(xlsx, t).data.row_count(), 5'000u);
}
