#pragma once
// Which axis of a pane the pointer is over, and what the wheel does there: the
// strip beside the plot area belongs to its value axis, the one under it to
// the X axis. The wheel over an axis zooms that axis alone around the
// pointer; over the plot area it zooms the shared X axis, as it always did.
#include <QPointF>

class QCPAxis;
class QCustomPlot;
class QWheelEvent;

namespace veltaro::ui {

class NavigationToolbar;

// The axis of `pane` whose strip beside or under the plot area holds `pos`
// (the right one only while shown); null anywhere else.
QCPAxis* axis_at(const QCustomPlot& pane, const QPointF& pos);

// Zooms for one wheel event over `pane`, whose X axis follows `shared_x` (the
// top pane's), and records the step in `toolbar`'s history (one entry per
// burst over one axis; the plot areas and the X axes of all panes are one).
// A wheel outside the pane's axis rect does nothing. The pane is repainted;
// the other panes follow the shared X axis on their own.
void zoom_by_wheel(QCustomPlot& pane, const QWheelEvent& event, const QCPAxis* shared_x, NavigationToolbar& toolbar);

} // namespace veltaro::ui
