#pragma once
// The chart tab's widgets: the range action row, the chart with its navigation
// toolbar, and the data overview under a movable divider. The chart's owner
// (ChartController) drives the plot; the window fills the overview.
#include <QWidget>

#include "core/i18n/Translator.h"

class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace veltaro::ui {

class ChartPlot;
class NavigationToolbar;

class ChartTab : public QWidget {
    Q_OBJECT
public:
    explicit ChartTab(QWidget* parent);

    void retranslate(const Translator& t);
    // Puts the divider at 78 % of the pane's height; the pane does so on
    // every resize until the user moves the divider.
    void _position_chart_pane();
    // Whether the divider has had a place of its own (tests wait for it: a
    // picture taken before would change size under them).
    bool chart_pane_placed() const { return chart_pane_placed_; }

    QPushButton* reset_range_button = nullptr;
    QPushButton* export_visible_button_chart = nullptr;
    QLabel* active_range_hint_label = nullptr;
    QLabel* active_range_label = nullptr;
    QSplitter* chart_split = nullptr;
    QGroupBox* chart_frame = nullptr;
    // The chart's panes stacked over one X axis, resizable by their borders;
    // `plot` is the top one and the only one while the chart has one pane.
    QSplitter* pane_split = nullptr;
    // The panes and, beside them while it is shown, the XY view.
    QSplitter* view_split = nullptr;
    ChartPlot* plot = nullptr;
    NavigationToolbar* toolbar = nullptr;
    QGroupBox* info_frame = nullptr;
    QPlainTextEdit* info_text = nullptr;
    QLabel* info_hint_label = nullptr;
    QMenu* plot_context_menu = nullptr;
    // What the measurement cursors read; hidden while they are off.
    QTableWidget* cursor_table = nullptr;

signals:
    void reset_range_requested();
    void export_visible_requested();
    // The toolbar's save action.
    void export_png_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool chart_pane_placed_ = false;
    bool divider_moved_by_user_ = false;
};

} // namespace veltaro::ui
