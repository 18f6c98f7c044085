#include "ui/chart/CurveData.h"

#include <cassert>

namespace veltaro::ui {

namespace {

std::shared_ptr<const CurveData> read_curve(const Column& column, std::span<const std::size_t> rows,
                                            std::span<const double> keys, bool ascending) {
    assert(rows.size() == keys.size());
    auto data = std::make_shared<CurveData>();
    const std::size_t n = rows.size();
    data->values.resize(n);
    for (std::size_t i = 0; i < n; ++i) data->values[i] = column.number_at(rows[i]);
    if (ascending) {
        QVector<QCPGraphData> points(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i) points[qsizetype(i)] = QCPGraphData(keys[i], data->values[i]);
        data->graph_points.reset(new QCPGraphDataContainer);
        data->graph_points->set(points, true);
    } else {
        QVector<QCPCurveData> points(static_cast<qsizetype>(n));
        for (std::size_t i = 0; i < n; ++i) points[qsizetype(i)] = QCPCurveData(double(i), keys[i], data->values[i]);
        data->path_points.reset(new QCPCurveDataContainer);
        data->path_points->set(points, true);
    }
    return data;
}

} // namespace

std::vector<std::shared_ptr<const CurveData>> CurveCache::curves_for(const ActiveView& view, const ChartPlan& plan) {
    assert(plan.outcome == RedrawOutcome::Curves && plan.x.numbers && view.source);
    const std::vector<double>& keys = *plan.x.numbers;
    assert(keys.size() == view.size());
    const bool same_rows = x_ == plan.x.numbers && source_ == view.source;
    // Data of other rows go before the new are read: never both at once.
    if (!same_rows) clear();
    std::map<std::string, std::shared_ptr<const CurveData>> drawn;
    std::vector<std::shared_ptr<const CurveData>> out;
    out.reserve(plan.drawn.size());
    for (const std::string& name : plan.drawn) {
        std::shared_ptr<const CurveData> data;
        for (auto* known : {&curves_, &dropped_})
            if (auto it = known->find(name); !data && it != known->end()) data = it->second;
        if (!data) data = read_curve(*view.source->find(name), view.rows, keys, plan.x.ascending);
        drawn[name] = data;
        out.push_back(std::move(data));
    }
    std::erase_if(curves_, [&](const auto& entry) { return drawn.count(entry.first) > 0; });
    dropped_ = std::move(curves_);
    curves_ = std::move(drawn);
    x_ = plan.x.numbers;
    source_ = view.source;
    return out;
}

void CurveCache::clear() {
    curves_.clear();
    dropped_.clear();
    x_.reset();
    source_.reset();
}

} // namespace veltaro::ui
