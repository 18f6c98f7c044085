/*
 * Lets the user set the range and the linear or logarithmic scale of a chart axis by
 * double-clicking it, and carries the chosen scales from one drawing to the next. The event filter
 * opens the dialog, apply() stores the choice, scales the axes and records the view, and
 * after_drawing() puts the stored scales back after a redraw. X has one choice shared by all
 * panes; value axes have one per pane and side. A new file clears the choices. Points that a
 * logarithmic axis leaves out are counted in a note on their pane.
 */
#include "ui/chart/AxisControl.h"

#include <QMouseEvent>
#include <cassert>
#include <cmath>

#include "core/chart/AxisLimits.h"
#include "core/chart/ChartFrame.h"
#include "ui/Dialogs.h"
#include "ui/chart/AxisWheel.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/CommonPartTicker.h"
#include "ui/chart/LogGaps.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PaneStack.h"
#include "ui/chart/RightAxis.h"

namespace veltaro::ui {

namespace {

constexpr const char* NOTE_NAME = "log_note";

QCPItemText* note_item(const QCustomPlot& pane) {
    for (int i = 0; i < pane.itemCount(); ++i)
        if (pane.item(i)->objectName() == NOTE_NAME) return qobject_cast<QCPItemText*>(pane.item(i));
    return nullptr;
}

bool is_x_axis(const QCPAxis* axis) { return axis->orientation() == Qt::Horizontal; }

} // namespace

AxisControl::AxisControl(ChartController& chart, Dialogs& dialogs, const Translator& translator)
    : QObject(&chart), chart_(chart), dialogs_(dialogs), tr_(translator) {
    // The value axes of every pane are its own to zoom: the history keeps them all.
    NavigationToolbar* toolbar = chart_.tab()->toolbar;
    // The toolbar gets a function, not a list, so it sees the panes that exist at the moment it
    // asks; the chart's own plot is left out.
    toolbar->follow_lower_panes([this] {
        std::vector<QCustomPlot*> lower;
        for (ChartPlot* pane : chart_.pane_plots())
            if (pane != chart_.plot()) lower.push_back(pane);
        return lower;
    });
    connect(&chart_, &ChartController::redrawn, this, [this] { after_drawing(); });
    connect(&chart_, &ChartController::new_file_started, this, [this] { forget(); });
    watch(chart_.plot());
}

void AxisControl::watch(ChartPlot* pane) {
    // Installed again, a filter is still called once.
    pane->installEventFilter(this);
    // Unlike the filter, a repeated connection would call place_note() twice, so a property on the
    // pane remembers it.
    if (pane->property("axis_control_watches").toBool()) return;
    pane->setProperty("axis_control_watches", true);
    connect(pane, &QCustomPlot::afterLayout, this, [this, pane] { place_note(*pane); });
}

QString AxisControl::note_of(const QCustomPlot& pane) {
    const QCPItemText* note = note_item(pane);
    return note ? note->text() : QString();
}

bool AxisControl::eventFilter(QObject* watched, QEvent* event) {
    auto* pane = qobject_cast<ChartPlot*>(watched);
    // Without curves the axes have nothing to show: the plot's own handling stays.
    if (!pane || chart_.curves().empty()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* click = static_cast<QMouseEvent*>(event);
        QCPAxis* axis = click->button() == Qt::LeftButton ? axis_at(*pane, click->position()) : nullptr;
        if (!axis) return QObject::eventFilter(watched, event);
        open_range_dialog(*pane, axis);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The pane has to be one of the chart's current ones; its position serves as the index into
// value_log_.
std::size_t AxisControl::pane_index(const QCustomPlot& pane) const {
    const std::vector<ChartPlot*> panes = chart_.pane_plots();
    const auto at = std::find(panes.begin(), panes.end(), &pane);
    assert(at != panes.end());
    return std::size_t(at - panes.begin());
}

// The choice stays stored while X shows dates and takes effect again with a numeric X, unless
// forget() came in between.
bool AxisControl::x_log() const { return x_log_ && !chart_.x_is_datetime(); }

// Hands out the stored choice for reading and writing, left at 0 and right at 1. Asking for pane 2
// while value_log_ is empty grows it to three linear entries, and growing can invalidate a
// reference obtained earlier.
bool& AxisControl::logarithmic(std::size_t pane, const QCPAxis* axis) {
    if (is_x_axis(axis)) return x_log_;
    if (value_log_.size() <= pane) value_log_.resize(pane + 1, {false, false});
    return value_log_[pane][axis == axis->axisRect()->axis(QCPAxis::atRight) ? 1 : 0];
}

QString AxisControl::axis_name(const QCPAxis* axis) const {
    if (!axis->label().isEmpty()) return axis->label();
    // Only the lowest pane writes the X axis's title.
    if (is_x_axis(axis))
        for (const ChartPlot* any : chart_.pane_plots())
            if (!any->xAxis->label().isEmpty()) return any->xAxis->label();
    return QString::fromStdString(tr_.tr(is_x_axis(axis) ? "chart_timeline" : "chart_value"));
}

void AxisControl::open_range_dialog(ChartPlot& pane, QCPAxis* axis) {
    AxisRangeOffer offer;
    offer.axis_name = axis_name(axis);
    offer.shown = {axis->range().lower, axis->range().upper};
    offer.datetime = is_x_axis(axis) && chart_.x_is_datetime();
    offer.logarithmic = is_logarithmic(axis);
    offer.log_possible = !offer.datetime;
    const std::optional<AxisRangeChoice> choice = dialogs_.axis_range(pane.window(), offer, tr_);
    if (choice) apply(pane, axis, *choice);
}

void AxisControl::show_scale(ChartPlot& pane, QCPAxis* axis, bool on) {
    // The ticker is checked besides the scale type, so a logarithmic axis that has been given
    // other ticks is set up again.
    const bool log_ticks = !axis->ticker().dynamicCast<QCPAxisTickerLog>().isNull();
    if (on == is_logarithmic(axis) && on == log_ticks) return;
    axis->setScaleType(on ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (on) axis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog()));
    else if (is_x_axis(axis)) pane.use_date_axis(chart_.x_is_datetime());
    else axis->setTicker(QSharedPointer<NumberTicker>(new NumberTicker()));
}

// The range that shows all of X on the scale in force. On a logarithmic scale only positive values
// count: -1, 0, 2 and 50 give 2 to 50, and a lone 5 is widened because equal ends span nothing.
// Empty when there is nothing to frame.
std::optional<XLimits> AxisControl::x_home() const {
    if (!x_log()) {
        const std::optional<XLimits>& full = chart_.full_xlim();
        if (!full) return std::nullopt;
        return home_x_range(*full, chart_.x_is_datetime());
    }
    const std::optional<XLimits> positive = positive_extent(chart_.shared_x());
    if (!positive) return std::nullopt;
    return positive->left < positive->right ? *positive : padded_log_range(*positive);
}

void AxisControl::apply(ChartPlot& pane, QCPAxis* axis, const AxisRangeChoice& choice) {
    const std::vector<ChartPlot*> panes = chart_.pane_plots();
    // Stored first, because x_home() and update_notes() read the X choice back through x_log().
    logarithmic(pane_index(pane), axis) = choice.logarithmic;
    if (is_x_axis(axis)) {
        for (ChartPlot* any : panes) show_scale(*any, any->xAxis, choice.logarithmic);
        std::optional<XLimits> limits = choice.limits ? choice.limits : x_home();
        // The panes follow the chart's own X axis.
        ChartPlot* top = chart_.plot();
        if (limits) top->xAxis->setRange(limits->left, limits->right);
        for (ChartPlot* any : panes) any->xAxis->setRange(top->xAxis->range());
    } else {
        show_scale(pane, axis, choice.logarithmic);
        if (choice.limits) axis->setRange(choice.limits->left, choice.limits->right);
        else fit_value_axis(axis);
    }
    // The notes read the value scales from the axes, so those are set before this; the view is
    // recorded once its ranges are final.
    update_notes();
    chart_.tab()->toolbar->push_current_view();
    for (ChartPlot* any : panes) any->replot(QCustomPlot::rpQueuedReplot);
}

void AxisControl::after_drawing() {
    const std::vector<ChartPlot*> panes = chart_.pane_plots();
    for (ChartPlot* pane : panes) watch(pane);
    // Without curves the axes go back to linear, while the stored choices stay for the next
    // drawing.
    const bool drawn = !chart_.curves().empty();
    bool any_log = false;
    for (std::size_t k = 0; k < panes.size(); ++k) {
        ChartPlot& pane = *panes[k];
        for (QCPAxis* axis : {pane.xAxis, pane.yAxis, pane.yAxis2}) {
            // A date-time axis is never logarithmic, whatever was chosen for a numeric X before.
            const bool on = drawn && (is_x_axis(axis) ? x_log() : logarithmic(k, axis));
            // Read before show_scale() changes it; the range reset below needs the earlier state.
            const bool was = is_logarithmic(axis);
            any_log = any_log || on;
            show_scale(pane, axis, on);
            if (on && !is_x_axis(axis)) fit_value_axis(axis);
            // The empty chart's axes span 0 to 1, which a logarithmic one could not.
            if (was && !drawn) axis->setRange(0, 1);
        }
    }
    if (!any_log) return;
    NavigationToolbar* toolbar = chart_.tab()->toolbar;
    ChartPlot* top = chart_.plot();
    QCPRange home = toolbar->home_x();
    if (x_log()) {
        // A drawing at its home range shows the whole positive data; a kept
        // zoom stays as far as the scale lets it.
        const bool at_home = top->xAxis->range() == home.sanitizedForLogScale();
        // at_home has to be taken before home is replaced here. It compares with the sanitized
        // home because switching an axis to logarithmic adjusts a range that reaches zero or below
        // in the same way.
        if (std::optional<XLimits> positive = x_home()) {
            home = QCPRange(positive->left, positive->right);
            if (at_home) top->xAxis->setRange(home);
        }
        for (ChartPlot* pane : panes) pane->xAxis->setRange(top->xAxis->range());
    }
    // The drawing recorded its views before its logarithmic axes were framed.
    toolbar->reset_history(home, top->yAxis->range());
    toolbar->push_current_view();
    update_notes();
    for (ChartPlot* pane : panes) pane->replot(QCustomPlot::rpQueuedReplot);
}

// Runs when a new file starts; an emptied value_log_ reads as linear for any pane, since
// logarithmic() refills it.
void AxisControl::forget() {
    x_log_ = false;
    value_log_.clear();
}

void AxisControl::update_notes() {
    const std::vector<double>& x = chart_.shared_x();
    for (ChartPlot* pane : chart_.pane_plots()) {
        // Summed over the pane's curves: 3 points of one curve and 2 of another give 5, even where
        // they share rows.
        std::size_t left_out = 0;
        for (const DrawnCurve& curve : chart_.curves()) {
            if (curve.plottable->parentPlot() != pane) continue;
            const bool value_log = is_logarithmic(curve.plottable->valueAxis());
            if (x_log() || value_log) left_out += points_left_out_on_log_axes(x, curve.values, x_log(), value_log);
        }
        QCPItemText* note = note_item(*pane);
        if (left_out == 0) {
            if (note) pane->removeItem(note);
            continue;
        }
        if (!note) {
            note = new QCPItemText(pane);
            note->setObjectName(NOTE_NAME);
            note->setLayer(QStringLiteral("legend"));
            // Ratio coordinates run from 0,0 at the top left to 1,1 at the bottom right of the
            // axis rectangle, so zooming does not move the note.
            note->position->setType(QCPItemPosition::ptAxisRectRatio);
            note->setPadding(QMargins(4, 2, 4, 2));
            note->setBrush(QColor(255, 255, 255, 220));
            note->setColor(QColor(90, 60, 0));
            note->setSelectable(false);
            QFont font = pane->font();
            font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
            note->setFont(font);
        }
        note->setText(QString::fromStdString(tr_.tr("axis_log_left_out", {{"count", std::to_string(left_out)}})));
        place_note(*pane);
    }
}

void AxisControl::place_note(QCustomPlot& pane) {
    QCPItemText* note = note_item(pane);
    if (!note) return;
    // At the foot of the plot area, on the side the legend leaves free.
    const bool legend_lower_left = placed_legend_spot(pane) == LegendSpot::LowerLeft;
    // Position and alignment go together: at the right edge the text is aligned right and grows
    // inwards, at the left edge the reverse.
    note->position->setCoords(legend_lower_left ? 1.0 : 0.0, 1.0);
    note->setPositionAlignment(Qt::AlignBottom | (legend_lower_left ? Qt::AlignRight : Qt::AlignLeft));
}

} // namespace veltaro::ui
