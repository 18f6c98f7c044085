#pragma once
// Keeps the chart's legend where it covers the least of the drawn curves
// (best_legend_spot): after every layout of the plot, so a new drawing, a zoom
// and a window of another shape all find the spot anew from the pixels the
// visible curves are drawn at. A curve shown or hidden by the user leaves it
// where it is: the next click on the legend has to find the entry it aimed at.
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
    void invalidate() {
        last_ = {};
        keep_ = false;
    }
    // The user shows or hides curves: the next layout keeps the spot it finds
    // and takes what it sees as the basis later ones are compared with.
    void keep_spot() { keep_ = true; }

private:
    // What a choice depends on; an equal basis keeps the last choice.
    struct Basis {
        QRect area;
        QSize legend;
        QCPRange x, y, y2;
        std::vector<std::pair<const QCPAbstractPlottable*, int>> curves;  // visible ones, with their point counts
        bool operator==(const Basis&) const = default;
    };
    void place();
    Basis basis() const;

    QCustomPlot* plot_;
    Basis last_;
    bool keep_ = false;
};

} // namespace veltaro::ui
