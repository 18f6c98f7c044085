#pragma once
// The point-value readout drawn on the chart: a note box with an arrow, markers
// on the curves and a dotted vertical line, and the three switches that say
// when it appears. It owns its items; a clearing of the plot may delete them first.
#include <QColor>
#include <functional>
#include <string>
#include <vector>

#include "core/chart/PointInfo.h"
#include "ui/chart/ReadoutBoxItem.h"

class QCustomPlot;
class QCPAbstractItem;
class QCPAxis;
class QCPItemTracer;
class QCPItemStraightLine;

namespace veltaro::ui {

class PointReadout {
public:
    explicit PointReadout(QCustomPlot* plot) : plot_(plot) {}

    // The readout's switches: a left click shows it, the pointer's motion shows
    // it (the default), and it shows every series at the pointer's X (the
    // default) or only the nearest point.
    bool on_click = false;
    bool on_hover = true;
    bool all_series = true;

    // Replaces the readout by one for `info` with `text` in its box; markers take
    // their curve's colour and sit on their curve's value axis (the left one
    // when `value_axis_of` is empty). Repaints at idle time.
    void show(const PointInfo& info, const std::string& text,
              const std::function<QColor(const std::string& series)>& colour_of,
              const std::function<QCPAxis*(const std::string& series)>& value_axis_of = {});
    // Removes the readout; repaints at idle time on request.
    void clear(bool repaint);

    bool shown() const { return box_ != nullptr; }
    // The series the readout is anchored to; empty without a readout.
    const std::string& anchor() const { return anchor_; }
    ReadoutBoxItem* box() const { return box_; }
    std::size_t marker_count() const { return markers_.size(); }
    bool has_line() const { return vline_ != nullptr; }

private:
    QCustomPlot* plot_;
    std::string anchor_;
    ReadoutBoxItem* box_ = nullptr;
    QCPItemStraightLine* vline_ = nullptr;
    std::vector<QCPItemTracer*> markers_;
};

} // namespace veltaro::ui
