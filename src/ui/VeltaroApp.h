#pragma once
// The main window: builds the window, holds the owners of its state and wires
// them. The load flow owns the current data and the history, the chart's and
// the table's owners their views; the tabs and panels own their widgets. The
// window's own methods are the steps that involve several of them.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/FileIdentity.h"
#include "core/data/FileMeta.h"
#include "core/data/FileAppender.h"
#include "core/i18n/Translator.h"
#include "core/layout/Layout.h"
#include "core/recent/RecentFiles.h"
#include "core/table/TableModel.h"
#include "core/chart/ActiveViews.h"
#include "core/chart/ChartArrangement.h"
#include "ui/Dialogs.h"
#include "ui/JobRunner.h"
#include "ui/LoadFlow.h"
#include "ui/ToolkitTranslation.h"

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QAction;
class QTabWidget;

namespace veltaro::ui {

class ChannelStoreWriter;
class ChartController;
class ChartTab;
class FileWatch;
class ControlsPanel;
class ImportsTab;
class JobRunner;
class TableController;
class TableTab;
class TopBar;
class XYViewPanel;

// Where the window keeps its history, who answers its dialogs and who reads its
// files. The real program uses ~/.veltaro/veltaro.db, Qt's dialogs and the
// readers; tests pass their own.
struct AppEnvironment {
    std::string db_path;               // empty: DB_PATH under the user's home
    std::shared_ptr<Dialogs> dialogs;  // null: QtDialogs
    FileReader read_file;              // null: DataFileLoader::load_file
};

// A layout as read from its file, and the file's name, which the messages show.
struct NamedLayout {
    Layout layout;
    std::string name;
};

// No Q_OBJECT: the window needs no signals of its own, and its `tr` (the
// catalogue's) must not compete with QObject's translation function.
class VeltaroApp : public QMainWindow {
public:
    explicit VeltaroApp(AppEnvironment env = {});
    ~VeltaroApp() override;

    // ---- translation and status ----
    std::string tr(std::string_view key, const TrArgs& values = {}) const { return translator_.tr(key, values); }
    QString qtr(std::string_view key, const TrArgs& values = {}) const;
    const Translator& translator() const { return translator_; }
    void set_status(const QString& text);
    void set_status(const std::string& text) { set_status(QString::fromStdString(text)); }

    // ---- the owners ----
    const LoadFlow& load_flow() const { return load_; }
    ChartController& chart() { return *chart_; }
    const ChartController& chart() const { return *chart_; }
    TableController& table() { return *table_; }
    const TableController& table() const { return *table_; }
    bool has_data() const { return load_.has_data(); }
    // A read, a history store or a write of the kept channels is running on a worker.
    bool busy() const;
    // The window has taken its start-up size (maximized, or the screen's room),
    // which it does a moment after it first shows.
    bool sized_for_startup() const { return sized_for_startup_; }
    const JobRunner& jobs() const { return *jobs_; }

    // ---- opening files ----
    void open_data_file();
    // Reads a chosen path on a worker and makes it current as a new import;
    // `status_note` goes after the status line the load ends with.
    void load_path(const QString& path, const QString& status_note = {});
    // The same for a path as the file system's bytes, which need not be UTF-8.
    // `settings`: how to read it where the user chose (as detected elsewhere).
    void load_native_path(const std::string& path, const QString& status_note = {},
                          const ImportSettings& settings = {});
    // "Import settings...": the dialog for the current file, preset with what
    // its read used; what the user chose is read on a worker as a load is, and
    // stored as a new import.
    void open_import_settings();
    // F5: the current file read again from disk, stored as a new import.
    void reload_current_file();
    // Another sheet of the current workbook becomes current, stored as a new
    // import; a sheet that cannot be read leaves the current data and says why
    // in the status line.
    void load_sheet(const std::string& sheet);
    // A read Dataset becomes the current one: controls, chart, overview and table
    // show it in one step, then (when `save_to_repo`) it is stored in the
    // history in the background. A failure to show it is thrown; a failed store
    // is reported (error box, status_load_failed).
    void _apply_loaded_dataframe(Dataset loaded, const std::string& path, FileMeta meta, bool save_to_repo,
                                 bool imported_from_history);

    // ---- the files opened last (the open button's menu) ----
    // Newest first; kept beside the history between sessions.
    const std::vector<RecentEntry>& recent_entries() const { return recent_; }
    // Whether the file or the stored import of `entry` is still there.
    bool recent_available(const RecentEntry& entry);
    // Opens `entry` again, as the open dialog or the imports tab would.
    void open_recent(const RecentEntry& entry);
    // Takes the entries whose file or stored import is gone off the list.
    void remove_missing_recent();

    // ---- views without their data (layouts) ----
    // What the window shows now as a layout: X, panes, their channels and sides, cursors.
    Layout current_layout() const;
    // "Ansicht speichern…": writes current_layout() where the user chooses (layouts/ beside the history).
    void save_layout();
    // "Ansicht anwenden": a layout file the user chooses, applied to the current file.
    void choose_and_apply_layout();
    // A layout, then a file, which opens straight into it.
    void open_file_with_layout();

    // ---- languages and history ----
    void _set_language(const std::string& code);
    void load_selected_import();
    void delete_selected_import();
    // ---- comparison runs ----
    // "Vergleichen mit…": a file chosen in the open dialog, read on the worker
    // as a comparison run and stored in the history like any opened file.
    void compare_with_file();
    void load_compare_path(const std::string& path);
    // "Zum Vergleich laden": the selected stored import as a comparison run.
    void load_selected_import_for_compare();
    // The alignment dialog of run `index`; a refused alignment is shown as an error.
    void align_run_dialog(std::size_t index);

    // ---- derived channels ----
    // The channel dialog for a new channel, and for the one named `name`; an
    // accepted definition is kept (channels.json beside the history), applied
    // to the current data at once and to every later file.
    void add_channel();
    void edit_channel(const std::string& name);
    void delete_channel(const std::string& name);

    // ---- following a file that grows ----
    // "Datei verfolgen" on or off: while on, the current file (CSV or log,
    // read from disk) is watched, appended CSV records become rows, any other
    // change reads it again whole; nothing of it is stored in the history.
    // Another file becoming current turns it off.
    void set_following(bool on);
    QAction* follow_action() const { return follow_action_; }

    // ---- steps shared by the controls, the chart and the table ----
    std::vector<std::string> _get_selected_y_cols() const;
    void _on_axis_or_selection_change();
    void plot_selected();
    // The table follows the active view with the zoom (the view owner shows it the view).
    void _refresh_active_table();
    // Shows the active view with the zoom, as _get_active_view(true) gives it
    // now, to the followers `which` in that order; nothing without data.
    void _follow_active_view(std::initializer_list<ViewFollower> which);
    void reset_time_range();
    // The active view of the chosen X axis, with the chart's zoom on request;
    // none when a zoom limit cannot be written.
    std::optional<ActiveView> _get_active_view(bool apply_plot_zoom = false) const;
    // The table the tab would show now, from the active view with the zoom.
    TableModel build_current_table() const;
    TableModel build_current_table(const std::optional<ActiveView>& zoomed) const;
    void export_visible_plot_data();
    void export_plot_png();
    void export_current_table();

    // ---- what the window lays out itself ----
    TopBar* top_bar = nullptr;
    ControlsPanel* controls = nullptr;
    QTabWidget* notebook = nullptr;
    ChartTab* chart_tab = nullptr;
    TableTab* table_tab = nullptr;
    ImportsTab* imports_tab = nullptr;
    // Beside the time panes while its action is on.
    XYViewPanel* xy_view = nullptr;

protected:
    // A read is cancelled, a history store is waited for: nothing stored is lost.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The window's sizes on a screen that has room for them.
    static constexpr QSize START_SIZE{1720, 980};
    static constexpr QSize MINIMUM_SIZE{1380, 860};
    // The screen's free area less the window frame.
    QSize _screen_room() const;
    void _fit_minimum_size_to_screen();
    void _maximize_startup_window();
    bool sized_for_startup_ = false;
    void _build_style();
    void _build_ui();
    void _build_chart_tab();
    void _build_xy_view();
    // Draws the XY view over `zoomed` (the time panes' visible rows) while it is on.
    void _refresh_xy_view(const std::optional<ActiveView>& zoomed);
    // The chart's model takes the XY view as shown now (none while it is off).
    void _note_xy_choice();
    // Shows `view` in the XY view (a layout's), or switches the view off for none.
    void _show_xy_view(const std::optional<XYView>& view);
    void _build_table_tab();
    void _build_imports_tab();
    void _install_shortcuts();
    // The buttons' and tabs' tooltips name their keys.
    void _name_shortcut_keys();
    void _apply_language();
    // One load as the window runs it.
    struct LoadRequest {
        std::string path;                  // shown; empty: the stored path of a history reload
        bool save_to_repo = true;          // stored in the history once shown
        bool from_history = false;
        std::string_view failure_status;   // the status key of a failed read
        QString status_note;               // goes after the final status line; empty: none
        // Another sheet of the current workbook: when it does not become current
        // the sheet choice goes back to the current sheet, and a reader's
        // message goes to the status line only.
        bool sheet_switch = false;
        // What the user chose about reading the file; what it fails with
        // offers these again.
        ImportSettings settings{};
        // The stored import's table, for a reload from the history.
        std::string history_table{};
        // The view the file opens into; none: the view a load shows.
        std::optional<NamedLayout> layout{};
    };
    // Reads the file `request.path` on a worker, then makes it current as `request` says.
    void _read_file(LoadRequest request);
    // The open dialog for data files; empty when cancelled.
    QString _choose_data_file();
    // The layouts' folder (made when missing), where their dialogs start.
    QString _layouts_folder() const;
    // The dialog for a layout file and its read; none when cancelled or unreadable (then said).
    std::optional<NamedLayout> _choose_layout();
    // Applies `layout` to the current data: its channels join the user's, then
    // X, the Y selection, the panes and the cursors follow it, and a box lists
    // what the file lacks. Returns the status line that says so.
    QString _apply_layout(const NamedLayout& layout);
    // Aligns each open run as `layout` says; what it cannot apply joins `notes`.
    void _align_runs_as(const Layout& layout, std::vector<std::string>& notes);
    // Reads the stored import `table` on a worker and makes it current.
    void _load_import(const std::string& table);
    void _load_recent_entries();
    // Puts `entry` first on the list of the files opened last and keeps the list.
    void _remember_opened(RecentEntry entry);
    void _save_recent_entries();
    // Fills the open button's menu as it is about to show.
    void _fill_open_menu();
    // Whether the import settings can read the file at `path` otherwise: CSV
    // files and workbooks, not a stored import.
    static bool _import_settings_apply(const std::string& path, bool from_history);
    // The dialog for `path`, then the read of what the user chose there.
    void _ask_import_settings(const std::string& path, const ImportSettingsOffer& offer);
    // A failed read's error box, which offers the import settings for a file
    // they apply to; the failure status either way.
    void _report_load_failure(const std::exception& failure, const LoadRequest& request);
    // The progress text of reading the file at `path`.
    static JobText _reading_text(const std::string& path);
    // Reads on a worker what `work` reads, then makes it current as `request` says.
    void _read_in_background(JobText text, LoadFlow::ReadWork work, LoadRequest request);
    void _apply_read(ReadData read, const LoadRequest& request);
    // Says why a read did not become current (nothing for a cancelled one).
    void _report_read_failure(std::exception_ptr failure, const LoadRequest& request);
    void _add_status_note(const QString& note);
    // Reads a comparison run on the worker (the progress bar and Cancel show).
    void _read_run_in_background(const std::string& source, bool from_history);
    // `text` with how many runs are open and what the last drawing noted of them; `text` itself without runs.
    QString _with_runs_status(const QString& text) const;
    // Draws the texts of `name` as events (none when empty) and lets the Y list's menu know.
    void _use_event_column(const std::string& name);
    // Shows the current data everywhere, in one step.
    void _show_current_data();
    // "Geladen: ..." with the counts of `loaded`.
    std::string _loaded_status(const Dataset& loaded) const;
    // Stores the current data as a new import on a worker; the status line
    // names the new table once the store has committed.
    void _store_current_in_background(const QString& status_note);
    // Offers the current workbook's sheets (none for other files and stored imports).
    void _show_sheet_choice();
    // The Y list's state a load starts from.
    YListState _y_list_state() const;
    // The plot area of a chart that shows curves, where a new file's first
    // drawing is expected to land; none for an empty chart, whose axes carry
    // no numbers and so have another width.
    std::optional<QRect> _chart_area() const;
    void _populate_controls();
    void _load_channel_definitions();
    // Marks the current data's channels in the Y list, and greys the ones it cannot compute.
    void _show_channels_in_list();
    // The dialog's check of `definition`, as a new channel or in place of the one at `edited`.
    ChannelCheck _check_channel(const ChannelDefinition& definition, std::optional<std::size_t> edited) const;
    // Keeps `definitions`, computes them for the current data and shows the
    // result, the channel `shown` selected; `status` once they are saved.
    void _change_channels(std::vector<ChannelDefinition> definitions, const std::string& shown,
                          const std::string& status);
    // Computes the channels again when the chosen time line is not the one they ran on.
    void _follow_channel_time_line();
    // The prepared first redraw when the redraw about to run is that one: the
    // current data, X axis and selection. Taken once; none otherwise.
    std::optional<FirstRedraw> _take_first_redraw();
    void _filter_y_columns();
    void _update_selected_preview();
    void clear_selection();
    void _refresh_after_zoom_change();
    // The overview follows the active view with the zoom, as the table does.
    void _update_info_panel();
    // The overview's tab stop past its widest label in the current language.
    void _fit_overview_tab_stop();
    // What the table and the overview show of `zoomed`, the active view with
    // the zoom as _get_active_view(true) gives it: the view owner's followers.
    void _show_table(const std::optional<ActiveView>& zoomed);
    void _show_overview(const std::optional<ActiveView>& zoomed);
    void _refresh_import_history();
    // After a delete: gives the history file's free space back when much is
    // free, as background work behind the progress bar, then shows
    // `final_status` (at once when there is nothing to give back).
    void _reclaim_history_space(const QString& final_status);
    // The picture export under the save dialog's title `title_key`: the
    // toolbar's save says that it writes a picture, the PNG button keeps its own.
    void _export_plot_picture(std::string_view title_key);
    // The current file's name without its last suffix, for proposed export names.
    QString _export_stem(const char* fallback) const;
    // The save dialog, started in the folder last used in this session; empty when cancelled.
    QString _choose_save_path(const QString& title, const std::vector<FileFilter>& filters,
                              const QString& default_suffix, const QString& initial_name);
    // The folder of a path the user chose, where the next file dialog starts.
    void _remember_folder(const QString& chosen_path);
    // Shows a failed action's text in the error box and writes the failure status.
    void _report_failure(const std::exception& failure, std::string_view failure_status);

    Translator translator_;
    ToolkitTranslation toolkit_translation_{this};
    std::shared_ptr<Dialogs> dialogs_;
    LoadFlow load_;
    ChartController* chart_ = nullptr;
    TableController* table_ = nullptr;
    JobRunner* jobs_ = nullptr;
    ChannelStoreWriter* channel_store_ = nullptr;
    // Where the last file dialog's choice lay; empty until the user chose one.
    QString last_folder_;
    // The views of the current data, the first redraw its load prepared, what
    // the chart drew over; the table, the overview and the XY view follow it.
    mutable ActiveViews views_;
    // The panes and sides of the chart and the XY view, as the user arranged them.
    ChartArrangement arrangement_;
    std::vector<RecentEntry> recent_;

    // Following a file (VeltaroAppFollow.cpp).
    void _build_follow();
    void _follow_poll();
    // Reads the followed file whole on a worker and shows it; a CSV file or a
    // log is followed on from where that read ended.
    void _follow_read_whole();
    // Shows `read`, or the current data grown to `grown` (with its time-line
    // `candidates` when known), keeping the chart at the end while it shows the end.
    void _follow_show(ReadData read, std::optional<Dataset> grown, std::optional<TimelineCandidates> candidates = {});
    FileWatch* file_watch_ = nullptr;
    QAction* follow_action_ = nullptr;
    std::string followed_path_;
    // The file as the last whole read (or failed one) saw it.
    std::optional<FileIdentity> followed_identity_;
    std::unique_ptr<FileAppender> appender_;
    // Since the followed file was last shown; the shortest time between two showings.
    QElapsedTimer follow_shown_;
    static constexpr qint64 FOLLOW_SPACING_MS = 700;
};

} // namespace veltaro::ui
