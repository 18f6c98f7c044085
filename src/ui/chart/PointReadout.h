#pragma once
// The point-value readout drawn on the chart: in the pane under the pointer a
// note box with an arrow and markers on the curves, and a dotted vertical line
// at the same X through every pane; with the three switches that say when it
// appears. Its items are made once per pane, on the pane's readout layer, and
// then moved, shown and hidden: a pointer move repaints those layers alone.
#include <QColor>
#include <functional>
#include <optional>
#include <span>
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
    // The readout's switches: a left click shows it, the pointer's motion shows
    // it (the default), and it shows every series at the pointer's X (the
    // default) or only the nearest point.
    bool on_click = false;
    bool on_hover = true;
    bool all_series = true;

    // The chart's panes, top first; each outlives its place here and owns the
    // readout's items made on it. A pane no longer listed is forgotten (its
    // items go with it), so the readout is hidden first.
    void set_panes(std::span<ChartPlot* const> panes);

    // Replaces the readout by one for `info` in pane `pane` with `text` in its
    // box; markers take their curve's colour and sit on their curve's value
    // axis (the left one when `value_axis_of` is empty), and the line runs at
    // the readout's X through every pane. Repaints the readout.
    void show(std::size_t pane, const PointInfo& info, const std::string& text,
              const std::function<QColor(const std::string& series)>& colour_of,
              const std::function<QCPAxis*(const std::string& series)>& value_axis_of = {});
    // Hides the readout; repaints it on request.
    void clear(bool repaint);

    bool shown() const { return shown_.has_value(); }
    // The pane the readout's box is shown in; none without a readout.
    std::optional<std::size_t> pane() const { return shown_; }
    // The series the readout is anchored to; empty without a readout.
    const std::string& anchor() const { return anchor_; }
    // The box while the readout is shown, else null.
    ReadoutBoxItem* box() const { return shown_ ? panes_[*shown_].box : nullptr; }
    std::size_t marker_count() const { return shown_ ? shown_markers_ : 0; }
    bool has_line() const { return shown(); }
    // Whether the line shows in pane `pane`.
    bool has_line_in(std::size_t pane) const;

private:
    struct PaneItems {
        ChartPlot* plot = nullptr;
        ReadoutBoxItem* box = nullptr;
        QCPItemStraightLine* line = nullptr;
        std::vector<QCPItemTracer*> markers;
    };
    // At least `markers` markers, then the line and the box, in drawing order.
    static void make_items(PaneItems& pane, std::size_t markers);
    void repaint();

    std::vector<PaneItems> panes_;
    std::optional<std::size_t> shown_;
    std::size_t shown_markers_ = 0;
    std::string anchor_;
};

} // namespace veltaro::ui
