#pragma once
// The point-value readout drawn on the chart: a note box with an arrow, markers
// on the curves and a dotted vertical line, and the three switches that say
// when it appears. Its items are made once, on the plot's readout layer, and
// then moved, shown and hidden: a pointer move repaints that layer alone.
#include <QColor>
#include <functional>
#include <string>
#include <vector>

#include "core/chart/PointInfo.h"
#include "ui/chart/ReadoutBoxItem.h"

class QCPAxis;
class QCPItemTracer;
class QCPItemStraightLine;

namespace veltaro::ui {

class ChartPlot;

class PointReadout {
public:
    // `plot` outlives the readout and owns its items.
    explicit PointReadout(ChartPlot* plot) : plot_(plot) {}

    // The readout's switches: a left click shows it, the pointer's motion shows
    // it (the default), and it shows every series at the pointer's X (the
    // default) or only the nearest point.
    bool on_click = false;
    bool on_hover = true;
    bool all_series = true;

    // Replaces the readout by one for `info` with `text` in its box; markers take
    // their curve's colour and sit on their curve's value axis (the left one
    // when `value_axis_of` is empty). Repaints the readout.
    void show(const PointInfo& info, const std::string& text,
              const std::function<QColor(const std::string& series)>& colour_of,
              const std::function<QCPAxis*(const std::string& series)>& value_axis_of = {});
    // Hides the readout; repaints it on request.
    void clear(bool repaint);

    bool shown() const { return shown_; }
    // The series the readout is anchored to; empty without a readout.
    const std::string& anchor() const { return anchor_; }
    // The box while the readout is shown, else null.
    ReadoutBoxItem* box() const { return shown_ ? box_ : nullptr; }
    std::size_t marker_count() const { return shown_ ? shown_markers_ : 0; }
    bool has_line() const { return shown_; }

private:
    // At least `markers` markers, then the line and the box, in drawing order.
    void make_items(std::size_t markers);

    ChartPlot* plot_;
    bool shown_ = false;
    std::size_t shown_markers_ = 0;
    std::string anchor_;
    ReadoutBoxItem* box_ = nullptr;
    QCPItemStraightLine* vline_ = nullptr;
    std::vector<QCPItemTracer*> markers_;
};

} // namespace veltaro::ui
