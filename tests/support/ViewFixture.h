#pragma once
// Active views built directly over a Dataset, the way the table builders get them.
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/timeline/ActiveView.h"

namespace veltaro::test {

// A view over `rows` of `data` (all rows when empty) with `timeline` holding one
// X value per view row. Row numbers are the source labels + 1.
inline ActiveView make_view(Dataset data, Column timeline, std::string mode, std::string x_label,
                            std::vector<std::size_t> rows = {}) {
    ActiveView v;
    if (rows.empty()) {
        rows.resize(data.row_count());
        std::iota(rows.begin(), rows.end(), std::size_t{0});
    }
    for (auto r : rows) v.row_numbers.push_back(data.labels()[r] + 1);
    v.source = std::make_shared<const Dataset>(std::move(data));
    v.rows = std::move(rows);
    v.timeline = std::move(timeline);
    v.mode = std::move(mode);
    v.x_label = std::move(x_label);
    return v;
}

// A view whose X axis is the named numeric column of `data`.
inline ActiveView numeric_view(Dataset data, const std::string& x) {
    Column timeline = *data.find(x);
    return make_view(std::move(data), std::move(timeline), "numeric", x);
}

inline std::vector<double> ramp(std::size_t n, double step = 1.0, double start = 0.0) {
    std::vector<double> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = start + double(i) * step;
    return v;
}

} // namespace veltaro::test
