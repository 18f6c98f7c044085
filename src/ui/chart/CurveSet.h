#pragma once
// The curves of the last drawing, each once: its name, its plottable, its Y
// values and whether it is shown. The legend, the context menu, the readout,
// the exports and the status counts all read this one record.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/ReadoutSearch.h"

class QCPAbstractPlottable;

namespace veltaro::ui {

struct DrawnCurve {
    std::string name;
    QCPAbstractPlottable* plottable = nullptr;  // owned by the plot it was drawn on
    // One per shared X position, never null; shared with the plottable's data.
    GrowingVector<double> values;
    // Whose curve it is (0: the current file, k: the k-th comparison run) and its channel.
    std::size_t run = 0;
    std::string channel{};
    // The plottable's own visibility is the only copy of it.
    bool visible() const;
};

class CurveSet {
public:
    void add(DrawnCurve curve);
    // Forgets every curve; the plottables themselves belong to the plot.
    void clear() { curves_.clear(); }

    const DrawnCurve* find(std::string_view name) const;
    const DrawnCurve* find(const QCPAbstractPlottable* plottable) const;
    std::size_t size() const { return curves_.size(); }
    bool empty() const { return curves_.empty(); }
    std::size_t visible_count() const;
    // Shows or hides the named curve; false when there is none of that name.
    bool set_visible(std::string_view name, bool visible);
    void set_all_visible(bool visible);

    // Whether each curve is shown, by name: what the next drawing carries over.
    std::map<std::string, bool> visibility() const;
    // The curves as the core's readout search sees them; valid while this set is unchanged.
    std::vector<PlottedCurve> plotted() const;

    auto begin() const { return curves_.begin(); }
    auto end() const { return curves_.end(); }

private:
    std::vector<DrawnCurve> curves_;
};

} // namespace veltaro::ui
