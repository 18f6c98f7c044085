#include "core/data/GrowingVector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numeric>
#include <thread>

#include "core/data/Dataset.h"

using namespace veltaro;

namespace {

std::vector<int> counting(int from, int count) {
    std::vector<int> out(static_cast<std::size_t>(count));
    std::iota(out.begin(), out.end(), from);
    return out;
}

} // namespace

TEST(GrowingVector, EveryVersionKeepsItsOwnValues) {
    // Appends in place, appends to an older version and to one taken over whole.
    const GrowingVector<int> taken(counting(0, 3));
    const GrowingVector<int> grown = taken.appended(counting(3, 2));       // copies: nothing reserved
    const GrowingVector<int> in_place = grown.appended(counting(5, 4));    // within the room reserved
    const GrowingVector<int> branch = grown.appended(std::vector{-1, -2}); // in_place claimed that room
    const GrowingVector<int> from_empty = GrowingVector<int>().appended(counting(0, 2));
    struct Case {
        const char* what;
        const GrowingVector<int>& version;
        std::vector<int> values;
    };
    const Case cases[] = {
        {"taken over", taken, counting(0, 3)},
        {"grown by a copy", grown, counting(0, 5)},
        {"grown in place", in_place, counting(0, 9)},
        {"an older version grown", branch, {0, 1, 2, 3, 4, -1, -2}},
        {"grown from nothing", from_empty, counting(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.version.to_vector(), c.values);
        EXPECT_EQ(c.version.size(), c.values.size());
    }
    EXPECT_EQ(in_place.data(), grown.data()) << "an append within the room shares the storage";
    EXPECT_NE(branch.data(), grown.data()) << "a second append to one version copies";
    EXPECT_EQ(grown.appended(std::vector<int>{}).data(), grown.data());
}

TEST(GrowingVector, ReadersOfOlderVersionsRunBesideTheAppends) {
    // One thread appends version after version while others read the versions
    // handed to them; each reader sees exactly its own version's values.
    GrowingVector<std::int64_t> newest(std::vector<std::int64_t>{0});
    std::vector<GrowingVector<std::int64_t>> handed;
    std::mutex m;
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    auto reader = [&] {
        while (!done.load()) {
            GrowingVector<std::int64_t> v;
            {
                const std::lock_guard lock(m);
                if (!handed.empty()) v = handed[handed.size() / 2];
            }
            for (std::size_t i = 0; i < v.size(); ++i)
                if (v[i] != std::int64_t(i)) ++faults;
        }
    };
    std::thread a(reader), b(reader);
    for (int step = 0; step < 2000; ++step) {
        const std::size_t at = newest.size();
        newest = newest.appended_with(3, [at](std::int64_t* out) {
            for (std::size_t i = 0; i < 3; ++i) out[i] = std::int64_t(at + i);
        });
        const std::lock_guard lock(m);
        handed.push_back(newest);
    }
    done = true;
    a.join();
    b.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(newest.size(), 6001u);
}

TEST(Dataset, GrownAgainAndAgainEqualsTheWholeAndSharesItsRows) {
    // Rows added a few at a time give the Dataset built of all of them, and
    // each step after the first leaves the earlier rows where they were.
    TextColumnBuilder texts;
    std::vector<double> numbers;
    std::vector<std::int64_t> counts;
    for (int r = 0; r < 40; ++r) {
        if (r % 7 == 3) texts.add_missing();
        else texts.add_text("r" + std::to_string(r));
        numbers.push_back(r * 0.5);
        counts.push_back(r * 3);
    }
    const Dataset whole(std::vector<Column>{texts.finish("s"), Column::floats("x", numbers), Column::integers("n", counts)});
    Dataset grown = whole.select_rows({0, 1, 2, 3, 4});
    const double* first_storage = nullptr;
    for (std::size_t from = 5; from < 40; from += 5) {
        std::vector<std::size_t> rows;
        for (std::size_t r = from; r < from + 5; ++r) rows.push_back(r);
        const Dataset before = grown;
        grown = grown.with_rows_of(Dataset(std::vector<Column>{whole.column(0).take(rows), whole.column(1).take(rows),
                                                               whole.column(2).take(rows)}));
        EXPECT_EQ(before.row_count(), from) << "an earlier version keeps its rows";
        // Five rows grow into room for twenty: the next two steps write in place.
        if (from == 5) first_storage = grown.column(1).float_values().data();
        if (from == 10 || from == 15) EXPECT_EQ(grown.column(1).float_values().data(), first_storage);
    }
    ASSERT_EQ(grown.row_count(), whole.row_count());
    EXPECT_EQ(grown.labels(), whole.labels());
    for (std::size_t c = 0; c < whole.column_count(); ++c)
        for (std::size_t r = 0; r < whole.row_count(); ++r) {
            EXPECT_EQ(format_cell(grown.column(c), r), format_cell(whole.column(c), r));
            EXPECT_EQ(grown.column(c).is_missing(r), whole.column(c).is_missing(r));
        }
}
