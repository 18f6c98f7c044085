#pragma once
// Keeps the chart's legend where it covers the least of the drawn curves
// (best_legend_spot): after every layout of the plot, so a new drawing, a zoom
// and a window of another shape all find the spot anew from the pixels the
// visible curves are drawn at.
#include <QObject>
#include <QRect>
#include <vector>

#include <qcustomplot.h>

namespace veltaro::ui {

class LegendPlacer : public QObject {
public:
    // Watches `plot`, which owns the placer.
    explicit LegendPlacer(QCustomPlot* plot);
    // A new drawing: the next layout chooses afresh, whatever it looks like.
    void invalidate() { last_ = {}; }

private:
    // What a choice depends on; an equal basis keeps the last choice.
    struct Basis {
        QRect area;
        QSize legend;
        QCPRange x, y;
        std::vector<std::pair<const QCPAbstractPlottable*, int>> curves;  // visible ones, with their point counts
        bool operator==(const Basis&) const = default;
    };
    void place();
    Basis basis() const;

    QCustomPlot* plot_;
    Basis last_;
};

} // namespace veltaro::ui
