#pragma once
// An axis ticker whose labels come as one set from a rule of the core, which
// also gives the part they all share; the chart shows that part once at the
// end of the axis.
#include <span>

#include <qcustomplot.h>

#include "core/chart/TickLabels.h"

namespace veltaro::ui {

class CommonPartTicker : public QCPAxisTicker {
public:
    // The part the labels of the last generated ticks share; empty when none.
    QString common_text() const { return common_; }

protected:
    // The tick step for `range`; QCustomPlot's own choice unless a ticker knows better.
    virtual double choose_step(const QCPRange& range) { return QCPAxisTicker::getTickStep(range); }
    // The labels of the visible ticks, `step` apart.
    virtual TickLabels labels_for(std::span<const double> ticks, double step) const = 0;

    double last_step() const { return step_; }

private:
    double getTickStep(const QCPRange& range) final;
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar format_char,
                                       int precision) final;

    double step_ = 1;
    QString common_;
};

// Ticks at QCustomPlot's round steps, labelled by number_tick_labels: plain
// digits that tell every tick apart, an offset or a power shared once.
class NumberTicker : public CommonPartTicker {
protected:
    TickLabels labels_for(std::span<const double> ticks, double step) const override;
};

} // namespace veltaro::ui
