/*
 * Keeps the drawn curves in a vector in the order they were added and answers lookups by walking
 * it. Visibility is not stored here: reads and writes go through each entry's plottable, so the
 * set must be cleared or left unused once the plot has deleted those plottables.
 */
#include "ui/chart/CurveSet.h"

#include <cassert>
#include <qcustomplot.h>

namespace veltaro::ui {

bool DrawnCurve::visible() const { return plottable->visible(); }

void CurveSet::add(DrawnCurve curve) {
    assert(curve.plottable && "a drawn curve has its plottable and values");
    // Lookups by name stop at the first match, so a second curve of the same name could not be
    // reached through them.
    assert(!find(curve.name) && "a name is drawn once");
    curves_.push_back(std::move(curve));
}

const DrawnCurve* CurveSet::find(std::string_view name) const {
    for (const DrawnCurve& c : curves_)
        if (c.name == name) return &c;
    return nullptr;
}

const DrawnCurve* CurveSet::find(const QCPAbstractPlottable* plottable) const {
    for (const DrawnCurve& c : curves_)
        if (c.plottable == plottable) return &c;
    return nullptr;
}

std::size_t CurveSet::visible_count() const {
    std::size_t n = 0;
    for (const DrawnCurve& c : curves_) n += c.visible();
    return n;
}

bool CurveSet::set_visible(std::string_view name, bool visible) {
    const DrawnCurve* curve = find(name);
    if (!curve) return false;
    // Changes the plottable only; nothing here repaints the plot.
    curve->plottable->setVisible(visible);
    return true;
}

void CurveSet::set_all_visible(bool visible) {
    for (const DrawnCurve& c : curves_) c.plottable->setVisible(visible);
}

std::map<std::string, bool> CurveSet::visibility() const {
    std::map<std::string, bool> out;
    for (const DrawnCurve& c : curves_) out[c.name] = c.visible();
    return out;
}

std::vector<PlottedCurve> CurveSet::plotted() const {
    std::vector<PlottedCurve> out;
    out.reserve(curves_.size());
    for (const DrawnCurve& c : curves_) out.push_back({c.name, c.visible(), c.values});
    return out;
}

} // namespace veltaro::ui
