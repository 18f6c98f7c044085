#include "ui/chart/CurveData.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "core/HugePages.h"
#include "core/WorkerPool.h"
#include "core/chart/PixelColumnReduction.h"

namespace veltaro::ui {

namespace {

// resize_huge_paged for Qt's vectors: `n` points, on huge pages where the storage is large.
template <class Point>
void resize_huge_paged(QVector<Point>& points, std::size_t n) {
    points.reserve(static_cast<qsizetype>(n));
    prefer_huge_pages(points.constData(), n * sizeof(Point));
    points.resize(static_cast<qsizetype>(n));
}
using veltaro::resize_huge_paged;

// The lowest and the highest of values seen, missing ones left out, as the
// plot's own value range finds them over both sign domains: the first of
// equal values is kept, so ranges merged in row order give the walk's result.
struct ValueExtent {
    double lower = 0, upper = 0;
    bool have_lower = false, have_upper = false;

    void add(double v) {
        if (std::isnan(v)) return;
        if (v < lower || !have_lower) lower = v, have_lower = true;
        if (v > upper || !have_upper) upper = v, have_upper = true;
    }
    void merge(const ValueExtent& later) {
        if (later.have_lower && (later.lower < lower || !have_lower)) lower = later.lower, have_lower = true;
        if (later.have_upper && (later.upper > upper || !have_upper)) upper = later.upper, have_upper = true;
    }
    bool found() const { return have_lower && have_upper; }
};

// What `data` draws at `expected`, as its plottable works it out.
FirstDrawing first_drawing(const CurveData& data, const ExpectedKeyAxis& expected) {
    const QRect& area = expected.area;
    const KeyPixels pixels{expected.lower, expected.upper, double(area.left()), double(area.width()), false};
    FirstDrawing first{expected, 0, 0, {}, {}};
    const std::vector<double>& keys = *data.keys;
    if (!data.path_points) {
        std::tie(first.begin, first.end) = visible_positions(keys, expected.lower, expected.upper);
        const std::size_t count = first.end - first.begin;
        first.line = sample_pixel_line(std::span(keys).subspan(first.begin, count),
                                       data.values.span().subspan(first.begin, count), pixels, true);
    } else {
        first.kept = reduce_to_pixel_columns(keys, data.values, pixels);
    }
    return first;
}

// Whether `rows` (ascending positions) are every row of a column of `size` rows, in order.
bool every_row(std::span<const std::size_t> rows, std::size_t size) {
    return rows.size() == size && (rows.empty() || (rows.front() == 0 && rows.back() == size - 1));
}

std::shared_ptr<const CurveData> read_curve(const std::shared_ptr<const Column>& column,
                                            std::span<const std::size_t> rows,
                                            const std::shared_ptr<const std::vector<double>>& x, bool ascending,
                                            const std::optional<ExpectedKeyAxis>& expected) {
    const std::vector<double>& keys = *x;
    const bool all_rows = rows.empty();
    assert((all_rows ? column->size() : rows.size()) == keys.size());
    auto data = std::make_shared<CurveData>();
    const std::size_t n = keys.size();
    const bool own_numbers = column->kind() == Kind::Float && (all_rows || every_row(rows, column->size()));
    std::vector<double> read;
    if (!own_numbers) resize_huge_paged(read, n);
    const double* values = own_numbers ? column->float_values().data() : read.data();
    double* values_out = own_numbers ? nullptr : read.data();
    // Millions of rows keep one thread busy for a good while; each range
    // writes its own positions, through pointers taken before the threads start.
    QVector<QCPCurveData> path;
    if (!ascending) resize_huge_paged(path, n);
    QCPCurveData* path_out = path.data();
    // The value range too: a walk over a million points on its own takes
    // longer than reading them. Each range keeps its own, merged in row order.
    std::mutex extents_mutex;
    std::map<std::size_t, ValueExtent> extents;
    WorkerPool pool(usable_threads());
    run_ranges(pool, n, PARALLEL_COERCION_ROWS, [&](std::size_t begin, std::size_t end) {
        ValueExtent extent;
        for (std::size_t i = begin; i < end; ++i) {
            if (values_out) values_out[i] = column->number_at(all_rows ? i : rows[i]);
            extent.add(values[i]);
            if (!ascending) path_out[i] = QCPCurveData(double(i), keys[i], values[i]);
        }
        const std::lock_guard lock(extents_mutex);
        extents[begin] = extent;
    });
    data->values = own_numbers ? column->float_values() : GrowingVector<double>(std::move(read));
    ValueExtent whole;
    for (const auto& [begin, extent] : extents) whole.merge(extent);
    data->has_value_extent = whole.found();
    data->value_extent = whole.found() ? QCPRange(whole.lower, whole.upper) : QCPRange();
    if (!ascending) {
        data->path_points.reset(new QCPCurveDataContainer);
        data->path_points->set(path, true);
    }
    data->keys = x;
    const bool layable = expected && expected->area.width() > 0 && expected->upper > expected->lower;
    if (layable) data->first_drawing = first_drawing(*data, *expected);
    return data;
}

} // namespace

std::pair<std::size_t, std::size_t> visible_positions(std::span<const double> keys, double lower, double upper) {
    // The plot's findBegin and findEnd over its sorted points: one more on each side.
    auto begin = std::lower_bound(keys.begin(), keys.end(), lower);
    if (begin != keys.begin()) --begin;
    auto end = std::upper_bound(keys.begin(), keys.end(), upper);
    if (end != keys.end()) ++end;
    return {std::size_t(begin - keys.begin()), std::size_t(end - keys.begin())};
}

std::vector<std::shared_ptr<const CurveData>> CurveCache::curves_for(const Dataset& source,
                                                                     std::span<const std::size_t> rows,
                                                                     const ChartPlan& plan,
                                                                     const std::optional<ExpectedKeyAxis>& expected) {
    assert(plan.outcome == RedrawOutcome::Curves && plan.x.numbers);
    assert(plan.x.numbers->size() == (rows.empty() ? source.row_count() : rows.size()));
    // Data of other rows go before the new are read: never both at once.
    if (!keeps_curves_for(plan)) clear();
    std::map<std::string, Kept> drawn;
    // Data of a column replaced since live until the new are read: what the
    // old plottables worked out goes by the data's address, which new data
    // must not take over meanwhile.
    std::vector<Kept> replaced;
    std::vector<std::shared_ptr<const CurveData>> out;
    out.reserve(plan.drawn.size());
    for (const std::string& name : plan.drawn) {
        const std::shared_ptr<const Column>& column = source.column_ptr(*source.index_of(name));
        Kept entry;
        for (auto* known : {&curves_, &dropped_}) {
            auto it = known->find(name);
            if (entry.data || it == known->end()) continue;
            if (it->second.column == column) entry = it->second;
            else replaced.push_back(std::move(it->second));
            known->erase(it);
        }
        if (!entry.data)
            entry = {column, read_curve(column, rows, plan.x.numbers, plan.x.ascending, expected)};
        out.push_back(entry.data);
        drawn[name] = std::move(entry);
    }
    dropped_ = std::move(curves_);
    curves_ = std::move(drawn);
    x_ = plan.x.numbers;
    return out;
}

std::vector<std::shared_ptr<const void>> CurveCache::take_all() {
    std::vector<std::shared_ptr<const void>> held{std::move(x_)};
    for (auto* known : {&curves_, &dropped_})
        for (auto& [name, entry] : *known) {
            held.push_back(std::move(entry.column));
            held.push_back(std::move(entry.data));
        }
    clear();
    return held;
}

void CurveCache::clear() {
    curves_.clear();
    dropped_.clear();
    x_.reset();
}

} // namespace veltaro::ui
