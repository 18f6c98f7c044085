/*
 * Runs the file loader with a LoadControl attached and checks its two sides: progress going out
 * through a callback, and a cancel flag coming in through an atomic that the caller owns. The
 * first two tests send one file per reader through DataFileLoader, so a reader that skips
 * reporting or ignores the flag fails with its path in the message. The last two use LoadControl
 * directly, for the arithmetic of nested stages and for how soon a SheetGrid notices the flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/data/LoadControl.h"
#include "core/data/workbook/SheetGrid.h"
#include "support/FlightLog.h"
#include "support/TempDir.h"
#include "support/WriteXlsx.h"

using namespace veltaro;
using veltaro::test::TempDir;
using veltaro::test::write_xlsx;

namespace {

const Translator T("en");

// Row 3 reads "3;3,5;x3": an integer, a decimal comma number and a short text, separated by
// semicolons.
std::string numbers_csv(int rows) {
    std::string text = "a;b;c\n";
    for (int i = 0; i < rows; ++i) text += std::to_string(i) + ";" + std::to_string(i) + ",5;x" + std::to_string(i % 7) + "\n";
    return text;
}

// One file of every reader the dispatcher knows.
std::vector<std::string> one_file_per_reader(const TempDir& dir) {
    // The first three files are written into dir, so the caller has to keep it alive until the
    // loads are done. A new reader needs an entry here to be covered by the progress and cancel
    // tests.
    return {
        dir.write("numbers.csv", numbers_csv(20000)),
        dir.write("flight.log", std::string(veltaro::test::FLIGHT_LOG)),
        write_xlsx(dir, "book.xlsx",
                   [](lxw_workbook* wb) {
                       lxw_worksheet* ws = workbook_add_worksheet(wb, "Messung");
                       worksheet_write_string(ws, 0, 0, "t", nullptr);
                       worksheet_write_string(ws, 0, 1, "v", nullptr);
                       for (int r = 1; r <= 200; ++r) {
                           worksheet_write_number(ws, lxw_row_t(r), 0, r, nullptr);
                           // Column v holds digits as text beside the real numbers of column t, so
                           // the workbook has both kinds of cell.
                           worksheet_write_string(ws, lxw_row_t(r), 1, std::to_string(r).c_str(), nullptr);
                       }
                   }),
        std::string(VELTARO_TEST_DATA_DIR) + "/xls/kinds.xls",
    };
}

struct Report {
    std::uint64_t done, total;
};

} // namespace

TEST(LoadControl, EveryReaderReportsRisingProgressEndingAtTheTotal) {
    TempDir dir;
    for (const std::string& path : one_file_per_reader(dir)) {
        std::vector<Report> reports;
        LoadControl control([&](std::uint64_t done, std::uint64_t total) { reports.push_back({done, total}); }, nullptr);
        LoadedFile watched = DataFileLoader::load_file(path, T, control);
        // Needs at least a start and an end report; stopping here also keeps front() and back()
        // below off an empty vector.
        ASSERT_GE(reports.size(), 2u) << path;
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i].total, LoadControl::TOTAL) << path;
            // Equal neighbours are allowed: progress may repeat a value but not fall.
            if (i > 0) EXPECT_GE(reports[i].done, reports[i - 1].done) << path << " report " << i;
        }
        EXPECT_EQ(reports.front().done, 0u) << path;
        EXPECT_EQ(reports.back().done, LoadControl::TOTAL) << path;
        // Watching a load changes nothing in what it reads.
        LoadedFile plain = DataFileLoader::load_file(path, T);
        EXPECT_EQ(watched.data.row_count(), plain.data.row_count()) << path;
        EXPECT_EQ(watched.data.names(), plain.data.names()) << path;
    }
}

TEST(LoadControl, CancelStopsEveryReaderWithItsOwnExceptionNotAUserMessage) {
    TempDir dir;
    for (const std::string& path : one_file_per_reader(dir)) {
        // Set before the load, and set during it (at the first report past the start).
        for (bool during : {false, true}) {
            std::atomic<bool> cancel{!during};
            int reports_after_cancel = 0;
            LoadControl control(
                [&](std::uint64_t done, std::uint64_t) {
                    // Counting comes before setting, so the report that raises the flag is not
                    // itself counted as one after the cancel.
                    if (cancel) ++reports_after_cancel;
                    if (done > 0) cancel = true;
                },
                &cancel);
            EXPECT_THROW(DataFileLoader::load_file(path, T, control), LoadCancelled) << path << " during " << during;
            // One report is tolerated, such as the one at 0 when the flag was set before the load.
            EXPECT_LE(reports_after_cancel, 1) << path;
        }
    }
}

TEST(LoadControl, StagesMapIntoTheirShareOfTheWhole) {
    std::vector<std::uint64_t> seen;
    LoadControl control([&](std::uint64_t done, std::uint64_t) { seen.push_back(done); }, nullptr);
    // The second stage is relative to the first: 0.0-0.5 of the range 0.5-1.0 is 0.5-0.75, and
    // half of that is 0.625, or 625'000.
    control.stage(0.5, 1.0).stage(0.0, 0.5).advance(0.5);  // the middle of the third quarter
    // Starts from the whole again, as the nested stages above left control unchanged. Going from
    // 625'000 down to 400'000 is passed on as it is, so rising progress is up to the readers.
    control.stage(0.2, 0.4).advance(2.0);                  // clamped to the stage's end
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{625'000, 400'000}));
}

TEST(LoadControl, SheetGridStopsWithinAFewTenThousandCells) {
    std::atomic<bool> cancel{true};
    SheetGrid grid(10'000'000, LoadControl({}, &cancel));
    Cell one{CellKind::Integer, 1, 0.0, {}};
    // Declared outside the loop so that its value at the throw can be read. One cell is set per
    // row, which makes it the number of cells accepted; the flag is set from the start, and up to
    // 32768 may still pass before it is seen.
    std::uint32_t row = 0;
    EXPECT_THROW(
        for (; row < 1'000'000; ++row) grid.set(row, 0, one), LoadCancelled);
    EXPECT_LE(row, 1u << 15);
}
