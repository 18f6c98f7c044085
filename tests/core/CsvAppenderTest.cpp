/*
 * Checks that following a growing CSV file gives the same dataset as reading it afresh. Each test
 * writes a small file, loads it, hands the result to a CsvAppender, changes the file on disk and
 * then polls. A poll brings new rows, nothing yet, or a reason to read the whole file again. The
 * appender keeps its place between polls, so the order of writes and polls is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/data/CSVLoader.h"
#include "core/data/csv/CsvAppender.h"
#include "support/SameDataset.h"
#include "support/TempDir.h"

using namespace veltaro;
using veltaro::test::TempDir;
using veltaro::test::append_bytes;

namespace {

// A file read whole and followed from there.
struct Followed {
    std::string path;
    LoadedFile read;
    // Must stay declared after path and read: members are initialised in declaration order, and
    // the constructor builds the appender from both.
    CsvAppender appender;
    // The identity is dereferenced unchecked, so the file has to exist at this point.
    Followed(const std::string& p, LoadedFile file)
        : path(p), read(std::move(file)), appender(path, read.data, read.meta, *identity_of(path)) {}
    static Followed of(const TempDir& dir, const std::string& bytes) {
        const std::string path = dir.write("log.csv", bytes);
        return Followed(path, CSVLoader::load_csv(path, Translator("de")));
    }
};

} // namespace

// Appended records either become rows that make exactly what a read of the
// whole file makes, or the file is to be read again whole: for every field
// that could change a column's kind or reading.
TEST(CsvAppender, AppendedRowsEqualAWholeReadOrAskForOne) {
    // The start text fixes the column kinds, the appended text then keeps or upsets them. In the
    // 80 % case u has 4 numbers in 5 rows, but 4 in 7 (about 57 %) once two gaps follow, so
    // KindChange is expected.
    struct Case {
        const char* name;
        const char* start;
        const char* appended;
        FullReadReason expected;
    } cases[] = {
        {"decimal commas", "t;u;w\n0;1,5;a\n1;2,5;b\n", "2;3,5;c\n3;-4,25;d\n", FullReadReason::None},
        {"decimal points", "t,u\n0,1.5\n1,2.5\n", "2,3.75\r\n3,4\r\n", FullReadReason::None},
        {"gaps in comma numbers", "t;u\n0;1,5\n1;2,5\n2;3,5\n3;4,5\n4;5,5\n5;6,5\n6;7,5\n7;8,5\n8;9,5\n9;\n",
         "10;\n11;7\n", FullReadReason::None},
        {"a sparse column stays numbers", "t,u\n0,1\n1,\n2,\n3,\n4,\n", "5,\n6,2\n", FullReadReason::None},
        {"words and gaps in text", "t,w\n0,a\n1,b\n", "2,\n3,\"c, d\"\n", FullReadReason::None},
        {"true/false", "t,b\n0,true\n1,FALSE\n", "2, true\n", FullReadReason::None},
        {"blank lines only", "t,u\n0,1\n", "\n\n", FullReadReason::None},
        {"a record shorter than the header", "t,u\n0,1.5\n1,2.5\n2,3.5\n3,4.5\n4,5.5\n", "5\n", FullReadReason::None},
        {"an integer becomes a float", "t,u\n0,1\n1,2\n", "2,2.5\n", FullReadReason::KindChange},
        {"an integer column gets a gap", "t,u\n0,1\n1,2\n", "2,\n", FullReadReason::KindChange},
        {"a word in numbers as written", "t,u\n0,1.5\n1,2.5\n", "2,n/a\n", FullReadReason::KindChange},
        {"a number in a text column", "t,w\n0,a\n1,b\n", "2,5\n", FullReadReason::KindChange},
        {"a gap in true/false", "t,b\n0,true\n1,false\n", "2,\n", FullReadReason::KindChange},
        {"a new column", "t,u\n0,1\n", "1,2,3\n", FullReadReason::KindChange},
        {"whole numbers that read two ways", "t;u\n0;1\n1;2\n", "2;1.500\n", FullReadReason::KindChange},
        {"a gap that drops a share below 80 %", "t,u\n0,1\n1,2\n2,3\n3,4\n4,x\n", "5,\n6,\n", FullReadReason::KindChange},
        {"the last line was still open", "t,u\n0,1\n1,2", "3\n2,4\n", FullReadReason::OpenLastRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Followed f = Followed::of(dir, c.start);
        // Has to come after the first load, or the appender would start behind these bytes and
        // find nothing new.
        append_bytes(f.path, c.appended);
        AppendOutcome out = f.appender.poll();
        EXPECT_EQ(out.read_whole, c.expected);
        // A request for a whole read must come without rows, so a caller cannot join half a
        // result. There is then nothing to compare.
        if (c.expected != FullReadReason::None) {
            EXPECT_FALSE(out.rows);
            continue;
        }
        const Dataset whole = CSVLoader::load_csv(f.path, Translator("de")).data;
        // Blank lines alone may bring no rows; the first read must then already equal the whole
        // one.
        const Dataset followed = out.rows ? f.read.data.with_rows_of(*out.rows) : f.read.data;
        veltaro::test::expect_same_dataset(followed, whole);
        // Every start and appended text that gets here ends in a line break, so no byte may be
        // left over, not even those of blank lines.
        EXPECT_EQ(f.appender.offset(), std::filesystem::file_size(f.path));
    }
}

TEST(CsvAppender, ReadsOnlyCompleteRecordsAndGoesOnFromThem) {
    TempDir dir;
    Followed f = Followed::of(dir, "t,w\n0,a\n");
    // Nothing complete yet: a line being written, a quoted field with a line break in it.
    append_bytes(f.path, "1,\"two");
    EXPECT_FALSE(f.appender.poll().rows);
    append_bytes(f.path, "\nlines");
    EXPECT_FALSE(f.appender.poll().rows);
    // Closes the quote and completes records 1 and 2. The 3 has no line break yet and must wait
    // for a later poll.
    append_bytes(f.path, "\"\n2,b\n3");
    AppendOutcome out = f.appender.poll();
    ASSERT_TRUE(out.rows);
    EXPECT_EQ(out.rows->row_count(), 2u);
    // Index 0 counts within the appended rows, not within the file, where this is the second
    // record.
    EXPECT_EQ(out.rows->find("w")->text_at(0), "two\nlines");
    Dataset data = f.read.data.with_rows_of(*out.rows);
    // Completes the waiting 3 to "3,c"; a poll that had dropped or already used the 3 would fail
    // the comparison below.
    append_bytes(f.path, ",c\n");
    out = f.appender.poll();
    ASSERT_TRUE(out.rows);
    data = data.with_rows_of(*out.rows);
    veltaro::test::expect_same_dataset(data, CSVLoader::load_csv(f.path, Translator("de")).data);
    // Row labels run on across both joins: one row read first, then two, then one, labelled 0 to
    // 3.
    EXPECT_EQ(data.labels().back(), 3);
    // No change: nothing to read.
    EXPECT_FALSE(f.appender.poll().rows);
    EXPECT_EQ(f.appender.poll().read_whole, FullReadReason::None);
}

TEST(CsvAppender, ATruncatedOrReplacedFileIsReadAgainWhole) {
    TempDir dir;
    {
        Followed f = Followed::of(dir, "t,u\n0,1\n1,2\n");
        // Four bytes leave just the header line, less than the 12 bytes already read.
        std::filesystem::resize_file(f.path, 4);
        EXPECT_EQ(f.appender.poll().read_whole, FullReadReason::Shrunk);
    }
    {
        // Another file moved over the path, as editors and loggers save.
        Followed f = Followed::of(dir, "t,u\n0,1\n1,2\n");
        // At 17 bytes this is longer than the 12 read before, so the size alone would pass for an
        // append.
        const std::string other = dir.write("other.csv", "t,u\n5,6\n7,8\n9,10\n");
        std::filesystem::rename(other, f.path);
        EXPECT_EQ(f.appender.poll().read_whole, FullReadReason::Replaced);
    }
    {
        // Rewritten in place with other bytes, then grown.
        Followed f = Followed::of(dir, "t,u\n0,1\n1,2\n");
        {
            // Opening with in as well keeps the file from being truncated, so it stays the same
            // file and only grows from 12 to 16 bytes. The inner scope closes the stream, which
            // writes the bytes out before the poll.
            std::ofstream out(f.path, std::ios::binary | std::ios::in);
            out << "t,u\n9,9\n9,9\n3,4\n";
        }
        EXPECT_EQ(f.appender.poll().read_whole, FullReadReason::Replaced);
    }
}
