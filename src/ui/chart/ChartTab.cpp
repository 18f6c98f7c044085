/*
 * Builds the chart tab's widget tree, forwards its buttons and the toolbar's save action as
 * signals, and keeps the divider between chart and overview in proportion. The constructor makes
 * the widgets without texts, so retranslate has to run before the tab is readable, and again for
 * another language. Resizes of the outer splitter pass through eventFilter to _position_chart_pane
 * until divider_moved_by_user_ is set, after which the user's choice stands.
 */
#include "ui/chart/ChartTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/ElidedLabel.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/NavigationToolbar.h"

namespace veltaro::ui {

ChartTab::ChartTab(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    // Row 1 and column 0 take all spare room, so the action row keeps its own height.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    auto* actions = new QHBoxLayout();
    reset_range_button = new QPushButton(this);
    reset_range_button->setObjectName("reset_range_button");
    export_visible_button_chart = new QPushButton(this);
    export_visible_button_chart->setObjectName("export_visible_button_chart");
    // The hint gives way before the range it explains when the row is narrow.
    active_range_hint_label = new ElidedLabel(this);
    // A zoomed range with date-times is long; on a narrow window it shortens
    // too, rather than push the tab wider than the screen.
    active_range_label = new ElidedLabel(this);
    active_range_label->setObjectName("active_range_label");
    active_range_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actions->addWidget(reset_range_button);
    actions->addSpacing(8);
    actions->addWidget(export_visible_button_chart);
    actions->addSpacing(16);
    actions->addWidget(active_range_hint_label);
    actions->addSpacing(16);
    // With the row's only stretch, this label absorbs the spare width and its right-aligned text
    // ends at the tab's edge.
    actions->addWidget(active_range_label, 1);
    grid->addLayout(actions, 0, 0);
    grid->setVerticalSpacing(8);

    chart_split = new QSplitter(Qt::Vertical, this);
    chart_split->setObjectName("chart_split");
    chart_frame = new QGroupBox(chart_split);
    auto* chart_layout = new QVBoxLayout(chart_frame);
    view_split = new QSplitter(Qt::Horizontal, chart_frame);
    view_split->setObjectName("view_split");
    view_split->setChildrenCollapsible(false);
    pane_split = new QSplitter(Qt::Vertical, view_split);
    pane_split->setObjectName("pane_split");
    pane_split->setChildrenCollapsible(false);
    plot = new ChartPlot(pane_split);
    plot->setObjectName("plot");
    pane_split->addWidget(plot);
    // The toolbar is constructed on the plot, so the plot has to exist first.
    toolbar = new NavigationToolbar(plot, chart_frame);
    view_split->addWidget(pane_split);
    chart_layout->addWidget(view_split, 1);
    chart_layout->addWidget(toolbar);
    cursor_table = new QTableWidget(chart_frame);
    cursor_table->setObjectName("cursor_table");
    cursor_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cursor_table->verticalHeader()->hide();
    // While hidden, the table takes no height in the layout, which leaves that room to the panes.
    cursor_table->hide();
    chart_layout->addWidget(cursor_table);

    info_frame = new QGroupBox(chart_split);
    auto* info_layout = new QVBoxLayout(info_frame);
    info_text = new QPlainTextEdit(info_frame);
    info_text->setObjectName("info_text");
    info_text->setReadOnly(true);
    info_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for about eight lines of text: a line spacing of 16 gives 16 * 8 + 12 = 140 pixels.
    info_text->setMinimumHeight(info_text->fontMetrics().lineSpacing() * 8 + 12);
    info_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_hint_label = new QLabel(info_frame);
    info_layout->addWidget(info_text, 1);
    info_layout->addSpacing(6);
    info_layout->addWidget(info_hint_label);

    chart_split->addWidget(chart_frame);
    chart_split->addWidget(info_frame);
    // Stretch factors go by index and have no effect on a missing widget, so both panes are added
    // first.
    chart_split->setStretchFactor(0, 5);
    chart_split->setStretchFactor(1, 1);
    // Dragged to its end, the divider stops at the chart's least height
    // instead of drawing the toolbar over a collapsed chart.
    chart_split->setChildrenCollapsible(false);
    grid->addWidget(chart_split, 1, 0);

    plot_context_menu = new QMenu(this);
    // The signals are chained directly; the tab itself does nothing on a click.
    connect(reset_range_button, &QPushButton::clicked, this, &ChartTab::reset_range_requested);
    connect(export_visible_button_chart, &QPushButton::clicked, this, &ChartTab::export_visible_requested);
    connect(toolbar, &NavigationToolbar::save_requested, this, &ChartTab::export_png_requested);
    // The window takes its start-up size when the window system says so,
    // which may be long after it was made: the divider follows every size the
    // pane gets until the user moves it.
    chart_split->installEventFilter(this);
    // splitterMoved comes from dragging the handle, not from setSizes, so the tab's own placing
    // never sets this flag.
    connect(chart_split, &QSplitter::splitterMoved, this, [this] { divider_moved_by_user_ = true; });
}

// Only watches: the event goes on to the splitter, which still has to lay out its children.
bool ChartTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chart_split && event->type() == QEvent::Resize && !divider_moved_by_user_) _position_chart_pane();
    return QWidget::eventFilter(watched, event);
}

void ChartTab::_position_chart_pane() {
    int height = chart_split->height();
    // At 200 pixels or less nothing is placed and chart_pane_placed_ keeps its value, so a later,
    // larger resize does the first placing.
    if (height <= 200) return;
    int top = int(height * 0.78);
    // The lower pane gets the remainder, so rounding loses no pixel: a height of 601 gives 468 and
    // 133.
    chart_split->setSizes({top, height - top});
    chart_pane_placed_ = true;
}

// Can be called repeatedly, since it only replaces texts; the helper holds `t` by reference and is
// used only within this call.
void ChartTab::retranslate(const Translator& t) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    reset_range_button->setText(q("reset_range"));
    export_visible_button_chart->setText(q("export_visible_plot"));
    active_range_hint_label->setText(q("active_range_follows"));
    chart_frame->setTitle(q("chart_display"));
    info_frame->setTitle(q("data_overview"));
    info_hint_label->setText(q("info_hint"));
    toolbar->retranslate(t);
}

} // namespace veltaro::ui
