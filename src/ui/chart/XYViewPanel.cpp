/*
 * Lets the user pick two columns and an optional colour column, and plots one against the other.
 * The choice lives as names in x_, y_ and colour_; the combo boxes are filled from them and write
 * back only when the user picks an entry. show_rows turns the choice into plan_, which marking,
 * hovering and refitting then read. Pointer motion runs from eventFilter through hover_at to
 * mark_row and row_hovered, while mark_row by itself emits nothing, so a caller can mark a row
 * without hearing it back.
 */
#include "ui/chart/XYViewPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/chart/ChartPlot.h"
#include "ui/chart/XYDrawing.h"

namespace veltaro::ui {

namespace {

// How near a point the pointer must be for the view to name its row.
constexpr double HOVER_REACH_PIXELS = 24;
// Beside the time panes' least width, on a laptop's screen, with the two rows
// of choices above it, in the height a single pane takes.
constexpr QSize PLOT_MINIMUM_SIZE{300, 250};

bool offers(const std::vector<std::string>& columns, const std::string& name) {
    return std::find(columns.begin(), columns.end(), name) != columns.end();
}

} // namespace

XYViewPanel::XYViewPanel(const Translator& translator, QWidget* parent) : QWidget(parent), tr_(translator) {
    setObjectName("xy_view_panel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two short rows rather than one long one: beside the time panes the view
    // stays narrow enough for a laptop's screen.
    auto* choices = new QGridLayout();
    x_label_ = new QLabel(this);
    y_label_ = new QLabel(this);
    colour_label_ = new QLabel(this);
    x_combo = new QComboBox(this);
    x_combo->setObjectName("xy_x_combo");
    y_combo = new QComboBox(this);
    y_combo->setObjectName("xy_y_combo");
    colour_combo = new QComboBox(this);
    colour_combo->setObjectName("xy_colour_combo");
    equal_scales_box = new QCheckBox(this);
    equal_scales_box->setObjectName("xy_equal_scales");
    for (QComboBox* combo : {x_combo, y_combo, colour_combo}) {
        // The width follows the minimum length set below, so one long column name cannot widen the
        // panel.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    choices->addWidget(x_label_, 0, 0);
    choices->addWidget(x_combo, 0, 1);
    choices->addWidget(y_label_, 0, 2);
    choices->addWidget(y_combo, 0, 3);
    choices->addWidget(colour_label_, 1, 0);
    choices->addWidget(colour_combo, 1, 1);
    choices->addWidget(equal_scales_box, 1, 2, 1, 2);
    choices->setColumnStretch(1, 1);
    choices->setColumnStretch(3, 1);
    layout->addLayout(choices);
    plot_ = new ChartPlot(this);
    plot_->setObjectName("xy_plot");
    plot_->setMinimumSize(PLOT_MINIMUM_SIZE);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Without tracking, Qt sends moves only while a button is held, and hovering would find no
    // row.
    plot_->setMouseTracking(true);
    plot_->installEventFilter(this);
    layout->addWidget(plot_, 1);
    // The mark sits on the readout layer because mark_row repaints that layer alone, not the
    // track.
    plot_->make_on(plot_->readout_layer(), [this] {
        mark_ = new QCPItemTracer(plot_);
        mark_->setStyle(QCPItemTracer::tsCircle);
        mark_->setSize(11);
        mark_->setPen(QPen(Qt::black, 2));
        mark_->setBrush(QColor(255, 255, 255, 160));
        mark_->setVisible(false);
    });

    toggle_action_ = new QAction(this);
    toggle_action_->setObjectName("xy_view_action");
    toggle_action_->setCheckable(true);
    connect(toggle_action_, &QAction::toggled, this, [this](bool on) {
        setVisible(on);
        emit shown_changed(on);
    });
    auto chosen = [this] {
        x_ = x_combo->currentText().toStdString();
        y_ = y_combo->currentText().toStdString();
        // Entry 0 is the translated "no colour" text, so it is told by its position; an empty name
        // stands for no colour.
        colour_ = colour_combo->currentIndex() > 0 ? colour_combo->currentText().toStdString() : std::string();
        emit choice_changed();
    };
    // activated comes only from the user's pick, so filling the boxes in code never reaches this
    // handler.
    for (QComboBox* combo : {x_combo, y_combo, colour_combo}) connect(combo, &QComboBox::activated, this, chosen);
    connect(equal_scales_box, &QCheckBox::toggled, this, [this] { emit choice_changed(); });
    // With equal scales the ranges depend on the plot area's shape: a new
    // shape fits them again.
    connect(plot_, &QCustomPlot::afterLayout, this, [this] {
        const QSize area = plot_->axisRect()->rect().size();
        // The replot queued below lays the plot out again and comes back here; the unchanged area
        // then ends the round.
        if (!plan_ || !plan_->view.equal_scales || area == fitted_area_) return;
        fitted_area_ = area;
        fit_xy_ranges(*plot_, *plan_);
        plot_->replot(QCustomPlot::rpQueuedReplot);
    });
    // Needs the labels, the action and the plot made above.
    retranslate();
    // Matches the action, which starts unchecked: its first toggle shows the panel.
    hide();
}

QString XYViewPanel::qtr(std::string_view key) const { return QString::fromStdString(tr_.tr(key)); }

void XYViewPanel::retranslate() {
    toggle_action_->setText(qtr("xy_view"));
    x_label_->setText(qtr("xy_x_column"));
    y_label_->setText(qtr("xy_y_column"));
    colour_label_->setText(qtr("xy_colour_column"));
    equal_scales_box->setText(qtr("xy_equal_scales"));
    // The entry exists only once fill_combos has run; the entries after it are column names and
    // stay untranslated.
    if (colour_combo->count() > 0) colour_combo->setItemText(0, qtr("xy_no_colour"));
    plot_->set_labels({qtr("xy_view"), plot_->xAxis->label(), plot_->yAxis->label()});
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void XYViewPanel::set_columns(const std::vector<std::string>& numeric, const std::string& time_line) {
    // The count test lets a first call with an empty list through, which still gives the colour
    // box its first entry.
    if (numeric == columns_ && x_combo->count() > 0) return;
    columns_ = numeric;
    std::vector<std::string> preferred;
    for (const std::string& name : columns_)
        if (name != time_line) preferred.push_back(name);
    // With columns "time" and "speed" and the time line "time", only "speed" would be left, so
    // both are taken: X is "time", Y is "speed".
    if (preferred.size() < 2) preferred = columns_;
    // X and Y are kept or replaced as a pair: one missing name resets both.
    const bool kept = offers(columns_, x_) && offers(columns_, y_);
    if (!kept) {
        x_ = preferred.size() > 0 ? preferred[0] : std::string();
        y_ = preferred.size() > 1 ? preferred[1] : std::string();
    }
    if (!offers(columns_, colour_)) colour_.clear();
    fill_combos();
}

void XYViewPanel::choose(const XYView& view) {
    x_ = view.x;
    y_ = view.y;
    colour_ = view.colour.value_or(std::string());
    {
        // setChecked would emit toggled, and through it choice_changed, as if the user had
        // clicked.
        QSignalBlocker block(equal_scales_box);
        equal_scales_box->setChecked(view.equal_scales);
    }
    // Before the first set_columns the boxes are empty; the names wait in the fields until then.
    if (x_combo->count() > 0) fill_combos();
}

void XYViewPanel::fill_combos() {
    auto fill = [this](QComboBox* combo, const std::string& chosen, bool with_none) {
        QSignalBlocker block(combo);
        combo->clear();
        if (with_none) combo->addItem(qtr("xy_no_colour"));
        for (const std::string& name : columns_) combo->addItem(QString::fromStdString(name));
        // The extra first entry shifts the colour list, so the index is looked up by text: with
        // columns a and b, b is at 1 for X but at 2 for colour. A name not found gives -1, raised
        // to 0 below.
        const int at = chosen.empty() ? 0 : combo->findText(QString::fromStdString(chosen));
        combo->setCurrentIndex(std::max(at, 0));
    };
    fill(x_combo, x_, false);
    fill(y_combo, y_, false);
    fill(colour_combo, colour_, true);
}

std::optional<XYView> XYViewPanel::choice() const {
    // Says only that names are set, not that the rows have such columns; show_rows checks that
    // before planning.
    const bool two_columns = columns_.size() >= 2 && !x_.empty() && !y_.empty();
    if (!two_columns) return std::nullopt;
    XYView view{x_, y_, std::nullopt, equal_scales_box->isChecked()};
    if (!colour_.empty()) view.colour = colour_;
    return view;
}

void XYViewPanel::show_rows(const std::optional<ActiveView>& rows) {
    const std::optional<XYView> view = choice();
    mark_->setVisible(false);
    marked_row_.reset();
    // The order matters: view and rows are dereferenced only after they are known to hold
    // something.
    const bool drawable = view && rows && rows->source && !xy_missing_column(*view, *rows->source);
    if (!drawable) {
        // Plan and source are set and dropped together, since the plan's row numbers mean nothing
        // without their Dataset.
        plan_.reset();
        source_.reset();
        plot_->show_empty({qtr("xy_view"), view ? QString::fromStdString(view->x) : QString(),
                           view ? QString::fromStdString(view->y) : QString()});
        return;
    }
    plan_ = plan_xy(*view, *rows);
    source_ = rows->source;
    draw_xy(*plot_, *plan_, qtr("xy_view"));
    // draw_xy has just fitted the axes to this area. If a colour scale it added narrows the plot
    // at the next layout, the sizes differ and equal scales are fitted again.
    fitted_area_ = plot_->axisRect()->rect().size();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void XYViewPanel::mark_row(std::optional<std::size_t> row) {
    // Dataset rows and plan entries are numbered apart; this finds the entry for the row, if the
    // plan has one.
    const std::optional<std::size_t> entry = row && plan_ ? xy_entry_of_row(*plan_, *row) : std::nullopt;
    const bool drawn = entry && std::isfinite(plan_->x[*entry]) && std::isfinite(plan_->y[*entry]);
    // No mark before and none now: nothing to repaint.
    if (!drawn && !mark_->visible()) return;
    marked_row_ = drawn ? row : std::nullopt;
    mark_->setVisible(drawn);
    if (drawn) mark_->position->setCoords(plan_->x[*entry], plan_->y[*entry]);
    plot_->repaint_layer(plot_->readout_layer());
}

bool XYViewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::MouseMove && plan_) {
        // Many motions arrive per repaint; the newest position is searched once.
        pending_hover_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The flag keeps one timer under way; it fires once the event loop gets to it and reads
        // the position stored last.
        if (!hover_pending_) {
            hover_pending_ = true;
            QTimer::singleShot(0, this, [this] {
                hover_pending_ = false;
                if (pending_hover_) hover_at(*pending_hover_);
            });
        }
    }
    if (watched == plot_ && event->type() == QEvent::Leave) leave();
    // The event is passed on, so the plot still gets its moves for dragging.
    return QWidget::eventFilter(watched, event);
}

void XYViewPanel::hover_at(const QPoint& pos) {
    const QRect area = plot_->axisRect()->rect();
    if (!plan_ || !area.contains(pos)) {
        leave();
        return;
    }
    const QCPRange xs = plot_->xAxis->range(), ys = plot_->yAxis->range();
    // Units per pixel, at least one pixel assumed to avoid dividing by zero. A range of 100 over
    // 400 pixels gives 0.25, so the 24-pixel reach spans 6 units.
    const double x_per_pixel = xs.size() / std::max(1, area.width());
    const double y_per_pixel = ys.size() / std::max(1, area.height());
    const std::optional<std::size_t> entry =
        nearest_xy_entry(*plan_, plot_->xAxis->pixelToCoord(pos.x()), plot_->yAxis->pixelToCoord(pos.y()),
                         x_per_pixel, y_per_pixel, HOVER_REACH_PIXELS);
    const std::optional<std::size_t> row = entry ? std::optional(plan_->rows[*entry]) : std::nullopt;
    // Moving about near the same point neither repaints nor emits again.
    if (row == marked_row_) return;
    // Marked before the signal, so a listener that asks for marked_row() gets the new state.
    mark_row(row);
    emit row_hovered(row);
}

void XYViewPanel::leave() {
    // A hover timer may still be due after the pointer has left; with no position it does nothing,
    // and the mark does not come back.
    pending_hover_.reset();
    if (!marked_row_) return;
    mark_row(std::nullopt);
    emit row_hovered(std::nullopt);
}

} // namespace veltaro::ui
