#pragma once
// Ticks for a date-time X axis whose plot unit is days since 1970-01-01.
// It aims at 4 to 10 major ticks on calendar-friendly steps and labels each
// tick with only the part that changes from tick to tick (date_tick_labels);
// the common part is common_text(), for one label at the end of the axis.
#include "ui/chart/CommonPartTicker.h"

namespace veltaro::ui {

class DayNumberTicker : public CommonPartTicker {
public:
    DayNumberTicker();

protected:
    double choose_step(const QCPRange& range) override;
    int getSubTickCount(double tick_step) override;
    QVector<double> createTickVector(double tick_step, const QCPRange& range) override;
    TickLabels labels_for(std::span<const double> ticks, double step) const override;

private:
    enum class Unit { Second, Minute, Hour, Day, Month, Year };
    Unit unit_ = Unit::Day;
};

} // namespace veltaro::ui
