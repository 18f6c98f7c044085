/*
 * Thins a curve to the positions that shape its drawing at a given pixel width. The visible key
 * range is found by binary search and cut into columns; each column is scanned once, collecting
 * the extremes of every run of values between gaps, and its chosen positions are appended to one
 * shared result. Columns and the parts within them are handled left to right, because
 * append_sorted drops whatever does not lie beyond the last position kept.
 */
#include "core/chart/CurveDecimation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace veltaro {

namespace {

constexpr std::size_t NONE = std::size_t(-1);

// First, last, lowest and highest position of a run of present values.
struct RunExtremes {
    std::size_t first = NONE, last = NONE, low = NONE, high = NONE, count = 0;

    void add(std::size_t i, std::span<const double> values) {
        if (count++ == 0) {
            first = last = low = high = i;
            return;
        }
        last = i;
        // Strict comparisons keep the earliest position on ties. The values compared are never
        // NaN, since decimate_column adds only present ones.
        if (values[i] < values[low]) low = i;
        if (values[i] > values[high]) high = i;
    }
    // Only the extremes: what a run between two gaps adds to its column.
    void merge_extremes(const RunExtremes& run, std::span<const double> values) {
        if (run.count == 0) return;
        if (count == 0) {
            *this = run;
            // The ends are dropped because they belong to one run, while the merged record spans
            // several; only low and high are read from it.
            first = last = NONE;
            return;
        }
        count += run.count;
        if (values[run.low] < values[low]) low = run.low;
        if (values[run.high] > values[high]) high = run.high;
    }
};

// Appends the given positions (NONE skipped) in ascending order, each once.
void append_sorted(std::vector<std::size_t>& out, std::initializer_list<std::size_t> positions) {
    assert(positions.size() <= 4);
    std::size_t picked[4];
    std::size_t n = 0;
    for (std::size_t p : positions) {
        if (p == NONE) continue;
        // Insertion sort into the fixed array, which holds the four positions a run can supply at
        // most.
        std::size_t k = n++;
        for (; k > 0 && picked[k - 1] > p; --k) picked[k] = picked[k - 1];
        picked[k] = p;
    }
    // Repeats vanish here: first 5, low 9, high 5, last 12 is stored as 5, 9, 12. The check
    // against the end of `out` also keeps the whole result strictly ascending.
    for (std::size_t k = 0; k < n; ++k)
        if (out.empty() || out.back() < picked[k]) out.push_back(picked[k]);
}

// The positions [begin, end) of one pixel column, in ascending order.
void decimate_column(std::span<const double> values, std::size_t begin, std::size_t end,
                     std::vector<std::size_t>& out) {
    // The runs at the column's edges keep their first and last points because the line may
    // continue into the neighbouring columns; runs enclosed by gaps cannot, so their extremes are
    // enough.
    RunExtremes before_gap, between_gaps, run;
    std::size_t first_gap = NONE, last_gap = NONE;
    for (std::size_t i = begin; i < end; ++i) {
        if (!std::isnan(values[i])) {
            run.add(i, values);
            continue;
        }
        if (first_gap == NONE) {
            first_gap = i;
            // This run is empty when the column opens with a gap; its positions are then NONE and
            // get skipped.
            before_gap = run;
        } else if (run.count >= 2) {
            // A lone point between two gaps draws nothing.
            between_gaps.merge_extremes(run, values);
        }
        last_gap = i;
        run = RunExtremes{};
    }
    if (first_gap == NONE) {
        append_sorted(out, {run.first, run.low, run.high, run.last});
        return;
    }
    append_sorted(out, {before_gap.first, before_gap.low, before_gap.high, before_gap.last});
    append_sorted(out, {first_gap});
    append_sorted(out, {between_gaps.low, between_gaps.high});
    // With a single gap this equals first_gap and is not added again.
    append_sorted(out, {last_gap});
    append_sorted(out, {run.first, run.low, run.high, run.last});
}

} // namespace

std::vector<std::size_t> decimate_min_max(std::span<const double> keys, std::span<const double> values, double left,
                                          double right, std::size_t columns) {
    assert(keys.size() == values.size());
    assert(std::is_sorted(keys.begin(), keys.end()));
    columns = std::max<std::size_t>(columns, 1);
    const std::size_t n = keys.size();
    const bool range_usable = left < right;
    // Keys equal to `left` or `right` both count as inside. For a reversed range `end` equals
    // `begin`, so only the two neighbours remain.
    std::size_t begin = std::size_t(std::lower_bound(keys.begin(), keys.end(), left) - keys.begin());
    std::size_t end = range_usable ? std::size_t(std::upper_bound(keys.begin(), keys.end(), right) - keys.begin())
                                   : begin;
    std::vector<std::size_t> out;
    if (begin > 0) out.push_back(begin - 1);
    const bool few_points = end - begin <= DECIMATION_POINTS_PER_COLUMN * columns;
    if (few_points) {
        for (std::size_t i = begin; i < end; ++i) out.push_back(i);
    } else {
        out.reserve(DECIMATION_POINTS_PER_COLUMN * columns + 2);
        const double width = (right - left) / double(columns);
        std::size_t column_begin = begin;
        // Each boundary is computed from `left`, so rounding errors do not add up. For 0 to 10 in
        // 5 columns, key 2 opens the second column and key 10 falls in the fifth.
        for (std::size_t c = 1; c <= columns && column_begin < end; ++c) {
            // The last column also takes the points exactly at `right`.
            std::size_t column_end =
                c == columns ? end
                             : std::size_t(std::lower_bound(keys.begin() + column_begin, keys.begin() + end,
                                                            left + width * double(c)) -
                                           keys.begin());
            // A column without keys adds nothing, and the line simply spans it.
            if (column_end > column_begin) decimate_column(values, column_begin, column_end, out);
            column_begin = column_end;
        }
    }
    if (end < n) out.push_back(end);
    return out;
}

} // namespace veltaro
