#pragma once
// The chart tab's widgets: the range action row, the chart with its navigation
// toolbar, and the data overview under a movable divider. The window drives them.
#include <QWidget>

#include "core/i18n/Translator.h"

class QCustomPlot;
class QCPTextElement;
class QCPItemText;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

namespace veltaro::ui {

class NavigationToolbar;

class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent);

    void retranslate(const Translator& t);
    // The empty chart: a title and the two axis names, no curves.
    void show_empty_chart(const QString& title, const QString& x_label, const QString& y_label);
    // Puts the divider at 78 % of the pane's height once the pane has its real size.
    void _position_chart_pane();
    // Empties the plot area: no curves, no items, the grid at the given opacity.
    void clear_plot_area(double grid_alpha);
    void set_labels(const QString& title, const QString& x_label, const QString& y_label);
    // A date-time axis (plot unit: days) or a plain numeric one.
    void use_date_axis(bool date_axis);

    QPushButton* reset_range_button = nullptr;
    QPushButton* export_visible_button_chart = nullptr;
    QLabel* active_range_hint_label = nullptr;
    QLabel* active_range_label = nullptr;
    QSplitter* chart_split = nullptr;
    QGroupBox* chart_frame = nullptr;
    QCustomPlot* plot = nullptr;
    QCPTextElement* title = nullptr;
    // The common part of the date-time tick labels, once at the end of the axis.
    QCPItemText* date_offset_label = nullptr;
    NavigationToolbar* toolbar = nullptr;
    QGroupBox* info_frame = nullptr;
    QPlainTextEdit* info_text = nullptr;
    QLabel* info_hint_label = nullptr;
    QMenu* plot_context_menu = nullptr;
};

} // namespace veltaro::ui
