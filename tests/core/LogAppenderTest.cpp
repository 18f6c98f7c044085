/*
 * Checks that following a growing log gives the same data as reading it anew. Followed reads a log
 * whole and sets up a LogAppender for it; a test then appends bytes and calls poll(), which
 * returns new rows, nothing yet, or a reason to read the file whole again. Rows are joined to the
 * earlier data by with_rows_of() and compared with a fresh read_whole(). The first read must come
 * before the append, or there would be nothing new to find.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/LogAppender.h"
#include "core/data/LogTextLoader.h"
#include "support/SameDataset.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::TempDir;
using veltaro::test::append_bytes;

namespace {

LoadedFile read_whole(const std::string& path) { return LogTextLoader::load_log(path, Translator("de")); }

// A log read whole and followed from there.
struct Followed {
    std::string path;
    LoadedFile read;
    // Members are initialised in order of declaration, and the appender is built from path and
    // read, so it has to stay the last.
    LogAppender appender;
    Followed(const std::string& p, LoadedFile file)
        : path(p), read(std::move(file)), appender(path, read.data, read.meta, *identity_of(path)) {}
    static Followed of(const TempDir& dir, const std::string& bytes) {
        const std::string path = dir.write("flug.log", bytes);
        return Followed(path, read_whole(path));
    }
};

// A receiver (every line: a voltage with two decimals, a whole-number quality)
// and a GPS (an altitude) reporting at their own times.
constexpr const char* DEFINITIONS = "000000000;4200434692;0;Rx;\n"
                                    "000000000;4200434692;1;U Rx;V\n"
                                    "000000000;4200434692;2;Q;%\n"
                                    "000000000;4201985307;0;MGPS;\n"
                                    "000000000;4201985307;1;Altitude;m\n";
// Three rows, at 20001, 20042 and 20101. A value follows its number of decimals: 2 and 512 read as
// 5.12. The GPS row has no quality, so that column has a gap here, unlike in RECEIVER.
const std::string TWO_SENSORS = std::string("# Flug 3\n") + DEFINITIONS +
                                "000020001;4200434692;1;1;2;512;2;0;0;99\n"
                                "000020042;4201985307;1;4;1;978\n"
                                "000020101;4200434692;1;1;2;510;2;0;0;100\n";
// The receiver alone: its quality is a whole number in every row.
const std::string RECEIVER = std::string("# Flug 4\n") + "000000000;4200434692;0;Rx;\n"
                             "000000000;4200434692;1;U Rx;V\n000000000;4200434692;2;Q;%\n"
                             "000020001;4200434692;1;1;2;512;2;0;0;99\n"
                             "000020101;4200434692;1;1;2;510;2;0;0;100\n";

} // namespace

// Appended lines either become rows that make exactly what a read of the whole
// log makes (its FileMeta too), or the log is to be read again whole: for every
// line that could change a column, the row order or what the log says of itself.
TEST(LogAppender, AppendedRowsEqualAWholeReadOrAskForOne) {
    struct Case {
        const char* name;
        std::string start;
        std::string appended;
        FullReadReason expected;
    };
    // None is expected where the lines only add rows after the last one. A line at 20101 would
    // change a row already read, and one at 20050 would belong before it. In RECEIVER a row
    // without a quality, or with 97 at one decimal, which is 9.7, does not fit an integer column.
    // In the last case the first read took the quality as 100, but the line went on to 1001, so
    // the row already read is outdated.
    const Case cases[] = {
        {"values of two sensors, the others kept", TWO_SENSORS,
         "000020243;4201985307;1;4;1;976\n000020302;4200434692;1;1;2;509;2;0;0;95\n000020402;4200434692;1;1;2;-3;2;0;0;97\n",
         FullReadReason::None},
        {"two lines of one new time stamp make one row", TWO_SENSORS,
         "000020500;4200434692;1;1;2;511;2;0;0;96\n000020500;4201985307;1;4;1;970\n", FullReadReason::None},
        {"CR LF, blank lines and lines that say nothing", TWO_SENSORS,
         "\r\n000020600;4200434692;1;1;2;508;2;0;0;93\r\nhello\r\n1;2\r\n000020700;4201985307;1;4;1;4294967290\r\n",
         FullReadReason::None},
        {"a comment in a log with a title", TWO_SENSORS, "# gelandet\n000020600;4201985307;1;4;1;960\n",
         FullReadReason::None},
        {"whole numbers in every row stay integers", RECEIVER, "000020201;4200434692;1;1;2;505;2;0;0;97\n",
         FullReadReason::None},
        {"an integer column without a value", RECEIVER, "000020201;4200434692;1;1;2;505\n", FullReadReason::KindChange},
        {"an integer column given a fraction", RECEIVER, "000020201;4200434692;1;1;2;505;2;0;1;97\n",
         FullReadReason::KindChange},
        {"a channel without a column yet", TWO_SENSORS, "000020600;4200434692;3;1;0;7\n", FullReadReason::KindChange},
        {"a definition", TWO_SENSORS, "000000000;4200434692;3;A1;\n", FullReadReason::KindChange},
        {"an event", TWO_SENSORS, "000020600;0000000000;0;0;0;Motor an\n", FullReadReason::KindChange},
        {"a time stamp before the last row's", TWO_SENSORS, "000020050;4201985307;1;4;1;970\n",
         FullReadReason::KindChange},
        {"the last row's time stamp again", TWO_SENSORS, "000020101;4201985307;1;4;1;970\n", FullReadReason::KindChange},
        {"appended rows out of order", TWO_SENSORS, "000020300;4201985307;1;4;1;970\n000020200;4201985307;1;4;1;971\n",
         FullReadReason::KindChange},
        {"a comment that would title the log", std::string(DEFINITIONS) + "000020001;4200434692;1;1;2;512;2;0;0;99\n",
         "# Flug 5\n", FullReadReason::KindChange},
        {"bytes that are no UTF-8", TWO_SENSORS, "000020600;4201985307;1;4;1;9\xff\n", FullReadReason::Unreadable},
        {"the last line was still open", TWO_SENSORS.substr(0, TWO_SENSORS.size() - 1), "1\n000020600;4201985307;1;4;1;9\n",
         FullReadReason::OpenLastRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Followed f = Followed::of(dir, c.start);
        append_bytes(f.path, c.appended);
        AppendOutcome out = f.appender.poll();
        EXPECT_EQ(out.read_whole, c.expected);
        // A reason comes without rows, even where an earlier appended line was fine by itself, as
        // with the line at 20300 before the one at 20200.
        if (c.expected != FullReadReason::None) {
            EXPECT_FALSE(out.rows);
            continue;
        }
        const LoadedFile whole = read_whole(f.path);
        ASSERT_TRUE(out.rows);
        veltaro::test::expect_same_dataset(f.read.data.with_rows_of(*out.rows), whole.data);
        EXPECT_EQ(f.read.meta, whole.meta);
        // The offset has reached the end of the file, past blank and meaningless lines too, so the
        // next poll goes on behind them.
        EXPECT_EQ(f.appender.offset(), std::filesystem::file_size(f.path));
    }
}

TEST(LogAppender, ReadsOnlyCompleteLinesAndGoesOnFromThem) {
    TempDir dir;
    Followed f = Followed::of(dir, TWO_SENSORS);
    // A line cut mid-write is no record yet.
    append_bytes(f.path, "000020243;42019");
    // An open line gives no rows, yet it is no reason for a whole read either. Its bytes must
    // still count later, when the rest completes the sensor number 4201985307.
    EXPECT_FALSE(f.appender.poll().rows);
    EXPECT_EQ(f.appender.poll().read_whole, FullReadReason::None);
    append_bytes(f.path, "85307;1;4;1;976\n000020302;4200434692;1;1;2;509;2;0");
    AppendOutcome out = f.appender.poll();
    ASSERT_TRUE(out.rows);
    // The GPS line is complete and counts; the receiver line after it still lacks its end.
    EXPECT_EQ(out.rows->row_count(), 1u);
    Dataset data = f.read.data.with_rows_of(*out.rows);
    append_bytes(f.path, ";0;95\n");
    out = f.appender.poll();
    ASSERT_TRUE(out.rows);
    data = data.with_rows_of(*out.rows);
    veltaro::test::expect_same_dataset(data, read_whole(f.path).data);
    // The three rows of the first read have labels 0 to 2; the two added ones get 3 and 4.
    EXPECT_EQ(data.labels().back(), 4);
    EXPECT_FALSE(f.appender.poll().rows) << "nothing new";

    // Cut short: read again whole.
    std::filesystem::resize_file(f.path, 40);
    // The remaining 40 bytes end before the place already read up to.
    EXPECT_EQ(f.appender.poll().read_whole, FullReadReason::Shrunk);
}
