#pragma once
// Ticks for a date-time X axis whose plot unit is days since 1970-01-01.
// It aims at 4 to 10 major ticks on calendar-friendly steps and labels each
// tick with only the part that changes from tick to tick; the common part is
// available as offset_text() for one label at the end of the axis.
#include <qcustomplot.h>

namespace veltaro::ui {

class DayNumberTicker : public QCPAxisTicker {
public:
    DayNumberTicker();
    // The part all ticks of the last generated range share, e.g. "2024-01-05".
    QString offset_text() const { return offset_text_; }

protected:
    double getTickStep(const QCPRange& range) override;
    int getSubTickCount(double tick_step) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar format_char, int precision) override;
    QVector<double> createTickVector(double tick_step, const QCPRange& range) override;

private:
    enum class Unit { Second, Minute, Hour, Day, Month, Year };
    Unit unit_ = Unit::Day;
    double step_days_ = 1;
    QString offset_text_;
};

} // namespace veltaro::ui
