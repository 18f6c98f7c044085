#include "ui/chart/ChartTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include "ui/ElidedLabel.h"
#include "ui/chart/DayNumberTicker.h"
#include "ui/chart/NavigationToolbar.h"

namespace veltaro::ui {

ChartTab::ChartTab(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    auto* actions = new QHBoxLayout();
    reset_range_button = new QPushButton(this);
    reset_range_button->setObjectName("reset_range_button");
    export_visible_button_chart = new QPushButton(this);
    export_visible_button_chart->setObjectName("export_visible_button_chart");
    // The hint gives way before the range it explains when the row is narrow.
    active_range_hint_label = new ElidedLabel(this);
    active_range_label = new QLabel(this);
    active_range_label->setObjectName("active_range_label");
    active_range_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    actions->addWidget(reset_range_button);
    actions->addSpacing(8);
    actions->addWidget(export_visible_button_chart);
    actions->addSpacing(16);
    actions->addWidget(active_range_hint_label);
    actions->addSpacing(16);
    actions->addWidget(active_range_label, 1);
    grid->addLayout(actions, 0, 0);
    grid->setVerticalSpacing(8);

    chart_split = new QSplitter(Qt::Vertical, this);
    chart_split->setObjectName("chart_split");
    chart_frame = new QGroupBox(chart_split);
    auto* chart_layout = new QVBoxLayout(chart_frame);
    plot = new QCustomPlot(chart_frame);
    plot->setObjectName("plot");
    // 10 x 7 inches at 100 dpi is the chart's natural size; it grows with the frame.
    plot->setMinimumSize(400, 280);
    plot->setAutoAddPlottableToLegend(false);
    plot->plotLayout()->insertRow(0);
    title = new QCPTextElement(plot, QString(), QFont(font().family(), 11, QFont::Bold));
    plot->plotLayout()->addElement(0, 0, title);
    plot->xAxis->setTickLabelRotation(30);
    plot->setNoAntialiasingOnDrag(true);
    // Curves are wider than one pixel: stroked as one polyline, a dense curve of
    // a million rows takes Qt's raster engine over a second; line by line it
    // takes milliseconds, at the price of plainer joins.
    plot->setPlottingHint(QCP::phFastPolylines, true);
    connect(plot, &QCustomPlot::afterReplot, this, [this] {
        // The date ticker learns the common part while the axis lays out its ticks.
        if (!date_offset_label) return;
        auto ticker = plot->xAxis->ticker().dynamicCast<DayNumberTicker>();
        QString text = ticker ? ticker->common_text() : QString();
        if (date_offset_label->text() != text) {
            date_offset_label->setText(text);
            plot->replot(QCustomPlot::rpQueuedReplot);
        }
    });
    toolbar = new NavigationToolbar(plot, chart_frame);
    chart_layout->addWidget(plot, 1);
    chart_layout->addWidget(toolbar);

    info_frame = new QGroupBox(chart_split);
    auto* info_layout = new QVBoxLayout(info_frame);
    info_text = new QPlainTextEdit(info_frame);
    info_text->setObjectName("info_text");
    info_text->setReadOnly(true);
    info_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    info_text->setMinimumHeight(info_text->fontMetrics().lineSpacing() * 8 + 12);
    info_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info_hint_label = new QLabel(info_frame);
    info_layout->addWidget(info_text, 1);
    info_layout->addSpacing(6);
    info_layout->addWidget(info_hint_label);

    chart_split->addWidget(chart_frame);
    chart_split->addWidget(info_frame);
    chart_split->setStretchFactor(0, 5);
    chart_split->setStretchFactor(1, 1);
    grid->addWidget(chart_split, 1, 0);

    plot_context_menu = new QMenu(this);
    QTimer::singleShot(250, this, [this] { _position_chart_pane(); });
}

void ChartTab::_position_chart_pane() {
    int height = chart_split->height();
    if (height <= 200) return;
    int top = int(height * 0.78);
    chart_split->setSizes({top, height - top});
}

void ChartTab::retranslate(const Translator& t) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    reset_range_button->setText(q("reset_range"));
    export_visible_button_chart->setText(q("export_visible_plot"));
    active_range_hint_label->setText(q("active_range_follows"));
    chart_frame->setTitle(q("chart_display"));
    info_frame->setTitle(q("data_overview"));
    info_hint_label->setText(q("info_hint"));
}

void ChartTab::clear_plot_area(double grid_alpha) {
    plot->clearPlottables();
    plot->clearItems();
    date_offset_label = nullptr;
    plot->legend->clearItems();
    plot->legend->setVisible(false);
    QColor grid(0, 0, 0, int(255 * grid_alpha));
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        QPen pen(grid, 0, Qt::DotLine);
        pen.setCosmetic(true);
        axis->grid()->setPen(pen);
        axis->grid()->setVisible(true);
    }
}

void ChartTab::set_labels(const QString& title_text, const QString& x_label, const QString& y_label) {
    title->setText(title_text);
    plot->xAxis->setLabel(x_label);
    plot->yAxis->setLabel(y_label);
}

void ChartTab::use_date_axis(bool date_axis) {
    if (date_axis) {
        plot->xAxis->setTicker(QSharedPointer<DayNumberTicker>(new DayNumberTicker()));
        date_offset_label = new QCPItemText(plot);
        date_offset_label->setClipToAxisRect(false);
        date_offset_label->position->setType(QCPItemPosition::ptAxisRectRatio);
        date_offset_label->position->setCoords(1.0, 1.0);
        date_offset_label->setPositionAlignment(Qt::AlignRight | Qt::AlignTop);
        date_offset_label->setPadding(QMargins(0, 28, 0, 0));
    } else {
        plot->xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker()));
    }
}

void ChartTab::show_empty_chart(const QString& title_text, const QString& x_label, const QString& y_label) {
    clear_plot_area(0.25);
    use_date_axis(false);
    set_labels(title_text, x_label, y_label);
    plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace veltaro::ui
