#pragma once
// What a drawn curve works out of its data and keeps: owned by the curve's
// plottable alone, handed on to the plottable that draws the same data next
// (ChartPlot::draw), never shared. A curve's cache is read and written on the
// plot's thread only: the drawing pool works on plain data and hands its
// results back there (DrawingPool.h).
#include <array>
#include <map>
#include <optional>
#include <utility>

#include <qcustomplot.h>

namespace veltaro::ui {

struct CurveData;

// The value range over all points, by QCP::SignDomain; with whether any was found.
class ValueRanges {
public:
    // The range of all points in `domain`, from `compute(found, domain)` once.
    template <typename Compute>
    QCPRange get(bool& found, QCP::SignDomain domain, Compute compute) {
        auto& known = known_[std::size_t(domain)];
        if (!known) {
            bool any = false;
            QCPRange range = compute(any, domain);
            known = std::pair(range, any);
        }
        found = known->second;
        return known->first;
    }

    // Takes `range` (and whether any was found) as that of `domain`, unless one is known.
    void know(QCP::SignDomain domain, QCPRange range, bool found) {
        auto& known = known_[std::size_t(domain)];
        if (!known) known = std::pair(range, found);
    }

private:
    std::array<std::optional<std::pair<QCPRange, bool>>, 3> known_;
};

// The caches of the plot's curves of type Curve, by the data they draw, taken
// from them (before the plot forgets them, so that the next drawing's curves
// over the same data start with them).
template <typename Curve>
std::map<const CurveData*, typename Curve::Cache> take_curve_caches(QCustomPlot& plot) {
    std::map<const CurveData*, typename Curve::Cache> out;
    for (int i = 0; i < plot.plottableCount(); ++i)
        if (auto* curve = dynamic_cast<Curve*>(plot.plottable(i))) out[&curve->curve_data()] = curve->take_cache();
    return out;
}

// The cache taken for `data`, or an empty one.
template <typename Cache>
Cache cache_for(std::map<const CurveData*, Cache>& caches, const CurveData* data) {
    auto it = caches.find(data);
    return it == caches.end() ? Cache{} : std::move(it->second);
}

} // namespace veltaro::ui
