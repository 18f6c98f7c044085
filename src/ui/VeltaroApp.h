#pragma once
// The main window: owns the current Dataset, the history and every piece of
// application state, and mediates between the tabs. Member definitions are
// split across files by concern (load flow, language, Y list, chart, table,
// imports); the tabs' widgets live in their own classes.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Constants.h"
#include "core/data/FileMeta.h"
#include "core/i18n/Translator.h"
#include "core/chart/ReadoutSearch.h"
#include "core/table/SortKey.h"
#include "core/table/TableModel.h"
#include "core/table/TableSettings.h"
#include "core/timeline/ActiveView.h"
#include "core/timeline/TimelineCandidates.h"
#include "core/timeline/Zoom.h"
#include "ui/Dialogs.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QImage;
class QMouseEvent;
class QDragEnterEvent;
class QDropEvent;
class QCPAbstractPlottable;
class QCPAbstractLegendItem;
class QCPItemText;
class QCPItemTracer;
class QCPItemLine;
class QCPItemStraightLine;

namespace veltaro {
class DataRepository;
}

namespace veltaro::ui {
class ChartTab;
class TableTab;
class ImportsTab;
class YListWidget;
}

namespace veltaro::ui {

// Where the window keeps its history and who answers its dialogs. The real
// program uses ~/.veltaro/veltaro.db and Qt's dialogs; tests pass their own.
struct AppEnvironment {
    std::string db_path;               // empty: DB_PATH under the user's home
    std::shared_ptr<Dialogs> dialogs;  // null: QtDialogs
};

// No Q_OBJECT: the window needs no signals of its own, and its `tr` (the
// catalogue's) must not compete with QObject's translation function.
class VeltaroApp : public QMainWindow {
public:
    explicit VeltaroApp(AppEnvironment env = {});
    ~VeltaroApp() override;

    // ---- shell, status, translation, load flow ----
    std::string tr(std::string_view key, const TrArgs& values = {}) const { return translator_.tr(key, values); }
    QString qtr(std::string_view key, const TrArgs& values = {}) const;
    const Translator& translator() const { return translator_; }
    void set_status(const QString& text);
    void set_status(const std::string& text) { set_status(QString::fromStdString(text)); }
    void open_data_file();
    // Reads a chosen path and makes it current (steps 3 to 6 of opening a file).
    void load_path(const QString& path);
    void _apply_loaded_dataframe(Dataset df, const std::string& current_file, FileMeta meta, bool save_to_repo,
                                 bool imported_from_history);
    static std::string _format_cell(const Column& column, std::size_t row) { return format_cell(column, row); }
    bool has_data() const { return df != nullptr; }

    // ---- languages ----
    void _set_language(const std::string& code);
    void _update_language_buttons();
    void _apply_language();
    static QImage _make_flag_image(const std::string& code, int width = 24, int height = 16);

    // ---- history (imports tab) ----
    void _open_repository(const std::string& db_path);
    std::string _save_current_to_history();
    void _build_imports_tab();
    void _refresh_import_history();
    void _show_import_context_menu(const QPoint& pos);
    void load_selected_import();
    void delete_selected_import();

    // ---- time line and Y list ----
    void _prepare_timeline_candidates();
    void _populate_controls();
    static std::string _format_y_list_entry(const std::string& name);
    static std::string _parse_y_list_entry(const std::string& entry);
    std::vector<std::string> _get_selected_y_cols() const;
    void _filter_y_columns();
    void _update_selected_preview();
    void _on_axis_or_selection_change();
    void select_all_y();
    void invert_y_selection();
    void clear_selection();
    void _show_y_context_menu(const QPoint& pos_in_list, const QPoint& global_pos);
    void _activate_only_double_clicked_y(const QPoint& pos_in_list);
    std::optional<int> _get_context_y_index() const;
    void _activate_context_y_only();
    void _add_context_y_to_selection();
    void _remove_context_y_from_selection();

    // ---- chart ----
    // The active view of the chosen X axis; with the zoom applied on request.
    ActiveView _get_active_view(bool apply_plot_zoom = false) const;
    // What the zoom test reads from the chart: the last X label, whether a
    // chart is drawn and the visible x-limits when they narrow the data.
    ChartZoom _chart_zoom() const;
    void _build_chart_tab();
    void plot_selected();
    void _clear_plot(const QString& title);
    void _reset_applied_time_range_state();
    void reset_time_range();
    void _refresh_after_zoom_change();
    void _update_active_range_label();
    void _on_plot_xlim_changed();
    // Series visibility.
    void _sync_legend_alpha();
    void _on_pick_legend(QCPAbstractLegendItem* item);
    void _toggle_plot_series(const std::string& name);
    void _status_visible_curves();
    void _set_all_plot_series_visibility(bool visible);
    void _show_plot_context_menu(const QPoint& global_pos);
    // Point readout.
    void _clear_point_annotation(bool repaint = true);
    void _on_point_info_mode_changed();
    void _on_hover_point_mode_changed();
    void _on_show_all_series_mode_changed();
    void _on_plot_mouse_click(QMouseEvent* event);
    void _on_plot_mouse_move(QMouseEvent* event);
    void _on_plot_mouse_leave();
    std::optional<PointInfo> _find_point_info_for_event(const QPoint& pos) const;
    void _show_point_annotation(const PointInfo& info);
    void export_visible_plot_data();
    void export_plot_png();

    // ---- table ----
    void _build_table_tab();
    void _refresh_active_table();
    void _on_table_mode_changed();
    void _on_transpose_sampling_changed();
    bool _is_transposed_mode() const;
    void _update_table_control_states();
    TableSettings _table_settings() const;
    // The table the tab would show now, from the active view with the zoom.
    TableModel build_current_table() const;
    void _clear_tree();
    void _refresh_tree_headings();
    void _sort_current_table(std::size_t column);
    void auto_fit_current_table_columns();
    void export_current_table();

    // ---- data overview ----
    void _update_info_panel();

    // ---- state (names shared with the rest of the team) ----
    std::unique_ptr<DataRepository> repo;
    std::string current_file;
    std::shared_ptr<const Dataset> df;
    FileMeta file_meta;
    bool _imported_from_history = false;
    std::string language_code = "de";

    // ---- widgets of the top bar and the controls panel ----
    QPushButton* open_button = nullptr;
    QLabel* file_label = nullptr;
    QLabel* status_label = nullptr;
    QLabel* lang_label = nullptr;
    QFrame* language_button_frame = nullptr;
    std::map<std::string, QPushButton*> language_buttons;
    std::map<std::string, QImage> flag_images;
    QGroupBox* controls_frame = nullptr;
    QLabel* x_axis_label = nullptr;
    QComboBox* x_combo = nullptr;
    QLabel* y_search_label = nullptr;
    QLineEdit* y_search_entry = nullptr;
    QCheckBox* numeric_only_check = nullptr;
    QLabel* y_values_label = nullptr;
    YListWidget* y_list = nullptr;
    QMenu* y_context_menu = nullptr;
    QPushButton* select_all_button = nullptr;
    QPushButton* invert_selection_button = nullptr;
    QPushButton* clear_selection_button = nullptr;
    QLabel* selected_label = nullptr;
    QPlainTextEdit* selected_preview = nullptr;
    QLabel* main_hint_label = nullptr;
    QPushButton* export_visible_button_left = nullptr;
    QPushButton* export_png_button_left = nullptr;
    QTabWidget* notebook = nullptr;
    ChartTab* chart_tab = nullptr;
    TableTab* table_tab = nullptr;
    ImportsTab* imports_tab = nullptr;
    std::vector<std::string> filtered_y_columns;
    std::optional<int> _y_context_menu_index;
    bool _suspend_auto_plot = false;
    TimelineCandidates timeline_candidates;

    // ---- plot state: what the last redraw drew ----
    // Curves by column name, in drawing order.
    std::vector<std::pair<std::string, QCPAbstractPlottable*>> _plot_line_map;
    std::map<std::string, bool> _plot_visibility;
    std::map<QCPAbstractLegendItem*, QCPAbstractPlottable*> _legend_toggle_map;
    // X plot numbers of the drawn rows (day numbers on a date-time axis).
    std::optional<std::vector<double>> _plot_shared_x;
    bool _plot_shared_x_ascending = false;
    // Each drawn curve's Y values, one per shared X, in drawing order.
    std::vector<std::vector<double>> _plot_curve_values;
    // The drawn rows: their view holds _active_plot_df (its rows), _active_plot_x_series
    // (its timeline) and _active_plot_row_numbers (its row numbers).
    std::optional<ActiveView> _active_plot_view;
    std::string _active_range_description = std::string(FULL_RANGE_TOKEN);
    std::optional<std::pair<double, double>> _full_plot_xlim;
    std::vector<std::string> _last_plot_columns;
    std::string _last_plot_x_label;
    bool _current_x_is_datetime = false;
    bool _suppress_zoom_callbacks = false;
    bool _zoom_refresh_pending = false;
    std::map<std::string, bool> _plot_context_vars;

    // ---- table state ----
    // The shown table: its texts and, in `table`, the raw values in sampled
    // order (what _current_table_df holds), absent when no table is shown.
    std::optional<TableModel> _current_table;
    SortState _sort_state;

    // ---- point readout ----
    bool _point_info_enabled_var = false;
    bool _hover_point_info_enabled_var = true;
    bool _show_all_series_at_cursor_var = true;
    std::string _point_annotation_label;
    QCPItemText* _point_annotation = nullptr;
    QCPItemTracer* _point_anchor = nullptr;
    QCPItemLine* _point_arrow = nullptr;
    QCPItemStraightLine* _point_vline = nullptr;
    std::vector<QCPItemTracer*> _point_markers;

private:
    std::string _mode_text() const;
    // The current file's name without its last suffix, for proposed export names.
    QString _export_stem(const char* fallback) const;
    bool _inside_plot_area(const QPoint& pos) const;
    void _update_readout_at(const QPoint& pos);
    std::vector<PlottedCurve> _plotted_curves() const;
    std::optional<QPoint> _pending_hover_pos;
    bool _hover_search_pending = false;

public:
    // F5: the current file read again from disk, stored as a new import.
    void reload_current_file();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void _maximize_startup_window();
    void _build_style();
    void _install_shortcuts();
    void _build_ui();
    QWidget* _build_top_bar();
    QWidget* _build_controls_panel();

    Translator translator_;
    std::shared_ptr<Dialogs> dialogs_;
};

} // namespace veltaro::ui
