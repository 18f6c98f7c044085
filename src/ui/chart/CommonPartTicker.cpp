/*
 * Keeps the tick step when QCustomPlot asks for it, then uses it to label the whole set of ticks
 * at once and store their shared part.
 */
#include "ui/chart/CommonPartTicker.h"

#include "core/chart/NumberTickLabels.h"

namespace veltaro::ui {

double CommonPartTicker::getTickStep(const QCPRange& range) {
    step_ = choose_step(range);
    return step_;
}

QVector<QString> CommonPartTicker::createLabelVector(const QVector<double>& ticks, const QLocale&, QChar, int) {
    QVector<QString> labels;
    common_.clear();
    // The negated test also catches a NaN step: each tick gets an empty label and the common part
    // stays empty.
    if (!(step_ > 0)) {
        labels.resize(ticks.size());
        return labels;
    }
    TickLabels texts = labels_for(std::span<const double>(ticks.constData(), std::size_t(ticks.size())), step_);
    labels.reserve(ticks.size());
    for (const std::string& text : texts.labels) labels.push_back(QString::fromStdString(text));
    common_ = QString::fromStdString(texts.common);
    return labels;
}

TickLabels NumberTicker::labels_for(std::span<const double> ticks, double step) const {
    return number_tick_labels(ticks, step);
}

} // namespace veltaro::ui
