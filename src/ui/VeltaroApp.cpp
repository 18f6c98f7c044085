#include "ui/VeltaroApp.h"

#include <clocale>
#include <filesystem>
#include <functional>

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "core/Constants.h"
#include "core/Error.h"
#include "core/chart/ChartEvents.h"
#include "core/data/Values.h"
#include "ui/ChannelStoreWriter.h"
#include "ui/ControlsPanel.h"
#include "ui/FailureText.h"
#include "ui/Notebook.h"
#include "ui/ScrollPane.h"
#include "ui/TopBar.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

namespace {

// The local files a drag carries, as the file system's bytes: the URL keeps a
// name that is not valid UTF-8 percent-encoded, where a QString would replace
// its bytes. Links to elsewhere are not ours to open.
std::vector<std::string> dropped_files(const QMimeData* mime) {
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    return paths;
}

// A file manager's drag also carries the paths as text, which a text entry
// would take and type in; files dropped anywhere on the window go to the window.
class FileDropRouter : public QObject {
public:
    FileDropRouter(QObject* parent, std::function<void(QDropEvent*)> drop) : QObject(parent), drop_(std::move(drop)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (dropped_files(drag->mimeData()).empty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop:
            if (dropped_files(static_cast<QDropEvent*>(event)->mimeData()).empty()) return false;
            drop_(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void(QDropEvent*)> drop_;
};

void route_file_drops_to(QWidget* window, std::function<void(QDropEvent*)> drop) {
    auto* router = new FileDropRouter(window, std::move(drop));
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->acceptDrops()) child->installEventFilter(router);
    window->setAcceptDrops(true);
}

} // namespace

QString VeltaroApp::qtr(std::string_view key, const TrArgs& values) const {
    return QString::fromStdString(translator_.tr(key, values));
}

VeltaroApp::VeltaroApp(AppEnvironment env)
    : translator_("de"),
      dialogs_(env.dialogs ? env.dialogs : std::make_shared<QtDialogs>()),
      load_(env.db_path, translator_, std::move(env.read_file)) {
    // Numbers are written with "." whatever the user's locale: the core and the
    // workbook writer format them with the C library.
    std::setlocale(LC_NUMERIC, "C");
    toolkit_translation_.use(translator_.language_code());
    setWindowTitle(QString::fromUtf8(APP_TITLE.data(), int(APP_TITLE.size())));
    resize(START_SIZE.boundedTo(_screen_room()));
    _fit_minimum_size_to_screen();
    QTimer::singleShot(80, this, [this] {
        _maximize_startup_window();
        sized_for_startup_ = true;
    });
    _build_style();
    _build_ui();
    jobs_ = new JobRunner(this, top_bar->job_progress, top_bar->status_label, translator_);
    channel_store_ = new ChannelStoreWriter(
        [this](const std::exception& failure) { _report_failure(failure, "status_channels_not_saved"); }, this);
    _install_shortcuts();
    route_file_drops_to(this, [this](QDropEvent* event) { dropEvent(event); });
    _apply_language();
    _refresh_import_history();
    _load_channel_definitions();
    _load_recent_entries();
}

void VeltaroApp::_install_shortcuts() {
    auto add = [this](const QKeySequence& keys, auto&& action) {
        auto* a = new QAction(this);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, action);
        addAction(a);
        return a;
    };
    // During a read the open shortcut still arrives, to be refused with a note.
    jobs_->let_through(add(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { open_data_file(); }));
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { export_visible_plot_data(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { export_plot_png(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), [this] { top_bar->show_open_menu(); });
    add(QKeySequence(Qt::Key_F5), [this] { reload_current_file(); });
    add(QKeySequence(Qt::Key_Escape), [this] { reset_time_range(); });
    // The measurement cursors; a text entry with the focus keeps its "c".
    add(QKeySequence(Qt::Key_C), [this] { chart_->set_cursors(!chart_->cursors().on()); });
    for (int i = 0; i < 3; ++i) {
        QKeySequence keys(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
        add(keys, [this, i] { notebook->setCurrentIndex(i); });
    }
}

void VeltaroApp::_name_shortcut_keys() {
    // The key names are the toolkit's, in the current language ("Strg" in German).
    auto tip = [](QWidget* w, const QKeySequence& keys) { w->setToolTip(keys.toString(QKeySequence::NativeText)); };
    for (int i = 0; i < 3; ++i)
        notebook->setTabToolTip(i, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)).toString(QKeySequence::NativeText));
    tip(top_bar->open_button, QKeySequence(Qt::CTRL | Qt::Key_O));
    tip(top_bar->open_menu_button, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    tip(controls->export_visible_button_left, QKeySequence(Qt::CTRL | Qt::Key_S));
    tip(chart_tab->export_visible_button_chart, QKeySequence(Qt::CTRL | Qt::Key_S));
    tip(controls->export_png_button_left, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    tip(chart_tab->reset_range_button, QKeySequence(Qt::Key_Escape));
}

void VeltaroApp::reload_current_file() {
    // Reads the file again from disk, as a new import; a reload from the
    // history has no file to read, so nothing happens then.
    // The settings the user chose for the file hold for the new read too.
    if (load_.path().empty() || load_.from_history()) return;
    load_native_path(load_.path(), {}, user_settings_of(load_.meta()));
}

void VeltaroApp::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_files(event->mimeData()).empty()) event->acceptProposedAction();
}

void VeltaroApp::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths = dropped_files(event->mimeData());
    if (paths.empty()) return;
    event->acceptProposedAction();
    // Shift + drop adds the files as comparison runs, each in turn.
    if (event->modifiers() & Qt::ShiftModifier) {
        QTimer::singleShot(0, this, [this, paths] {
            for (const std::string& path : paths) load_compare_path(path);
        });
        return;
    }
    // The file manager waits until the drop returns; the load, and its error
    // box if it fails, come after that.
    QTimer::singleShot(0, this, [this, path = paths.front(), count = paths.size()] {
        load_native_path(path,
                         count > 1 ? qtr("status_drop_first_only", {{"count", std::to_string(count)}}) : QString());
    });
}

VeltaroApp::~VeltaroApp() = default;

bool VeltaroApp::busy() const { return jobs_->busy() || channel_store_->busy(); }

void VeltaroApp::closeEvent(QCloseEvent* event) {
    if (jobs_->phase() == JobRunner::Phase::Reading) {
        jobs_->cancel();
        jobs_->finish();
    }
    if (jobs_->must_wait([this] { close(); })) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

QSize VeltaroApp::_screen_room() const {
    QScreen* screen = this->screen();
    if (!screen) return START_SIZE;
    // Until the window is shown its frame is unknown and counts as none.
    QSize frame = frameGeometry().size() - geometry().size();
    return screen->availableGeometry().size() - frame;
}

void VeltaroApp::_fit_minimum_size_to_screen() {
    // A minimum larger than the screen's free area keeps the window's right
    // and bottom edges off-screen even maximized; the panes scroll instead.
    setMinimumSize(MINIMUM_SIZE.boundedTo(_screen_room()));
}

void VeltaroApp::_maximize_startup_window() {
    // Shown by now: the frame is known, and the window follows a move to another screen.
    _fit_minimum_size_to_screen();
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] { _fit_minimum_size_to_screen(); });
    // The window manager may refuse; the window then keeps its start size.
    setWindowState(windowState() | Qt::WindowMaximized);
    if (isMaximized()) return;
    showMaximized();
    if (isMaximized()) return;
    // The last way: the whole screen, but never below the window's minimum size.
    if (QScreen* screen = this->screen()) {
        QRect full = screen->availableGeometry();
        setGeometry(QRect(full.topLeft(), full.size().expandedTo(minimumSize())));
    }
}

void VeltaroApp::_build_style() {
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    setStyleSheet(
        "QGroupBox { padding: 8px; margin-top: 14px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QPushButton { padding: 4px 8px; }"
        "QTreeView::item { height: 24px; }"
        "QHeaderView::section { font-family: 'Segoe UI'; font-size: 9pt; font-weight: bold; }"
        "QComboBox, QComboBox:disabled, QComboBox:editable, QComboBox:!editable, QComboBox:on {"
        "  background: white; color: black; selection-background-color: white; selection-color: black; }"
        "QComboBox QAbstractItemView { background: white; color: black; }");
}

void VeltaroApp::_build_ui() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    top_bar = new TopBar(central);
    connect(top_bar, &TopBar::open_requested, this, [this] { open_data_file(); });
    connect(top_bar->open_menu, &QMenu::aboutToShow, this, [this] { _fill_open_menu(); });
    connect(top_bar, &TopBar::compare_requested, this, [this] { compare_with_file(); });
    connect(top_bar, &TopBar::import_settings_requested, this, [this] { open_import_settings(); });
    connect(top_bar, &TopBar::language_requested, this, [this](const std::string& code) { _set_language(code); });
    top_bar->show_status(qtr("ready"));
    grid->addWidget(top_bar, 0, 0);

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName("main_split");
    // Parented before it is measured, so that the window's style sizes its buttons.
    auto* left = new QWidget(split);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 8, 0);
    controls = new ControlsPanel(left);
    connect(controls, &ControlsPanel::x_picked, this, [this] { _on_axis_or_selection_change(); });
    connect(controls, &ControlsPanel::sheet_picked, this, [this](const std::string& sheet) { load_sheet(sheet); });
    connect(controls, &ControlsPanel::y_filter_changed, this, [this] { _filter_y_columns(); });
    connect(controls, &ControlsPanel::y_selection_changed, this, [this] { _on_axis_or_selection_change(); });
    connect(controls, &ControlsPanel::clear_requested, this, [this] { clear_selection(); });
    connect(controls, &ControlsPanel::export_visible_requested, this, [this] { export_visible_plot_data(); });
    connect(controls, &ControlsPanel::export_png_requested, this, [this] { export_plot_png(); });
    connect(controls, &ControlsPanel::channel_add_requested, this, [this] { add_channel(); });
    connect(controls, &ControlsPanel::channel_edit_requested, this, [this](const std::string& n) { edit_channel(n); });
    connect(controls, &ControlsPanel::channel_delete_requested, this,
            [this](const std::string& n) { delete_channel(n); });
    connect(controls, &ControlsPanel::event_column_picked, this, [this](const std::string& name) {
        // A column just chosen is meant to be seen.
        chart_->set_events_shown(true);
        _use_event_column(name);
    });
    left_layout->addWidget(controls);
    // One width in every language, so that the chart does not jump when the
    // language changes; on a small screen the panel scrolls instead of shrinking.
    // Never narrower than its controls in the widest language, so that it
    // scrolls only up and down; where the screen has room, wide enough to
    // keep each button row on one line.
    controls->ensurePolished();
    const ControlsPanel::Widths widths = controls->widths_for_every_language();
    const int margin = left_layout->contentsMargins().right();
    left->setMinimumWidth(widths.least + margin);
    auto* left_pane = new ScrollPane(left, split, ScrollPane::Sideways::Never);
    left_pane->prefer_width(widths.preferred + margin);
    left_pane->setObjectName("controls_pane");

    auto* right = new QWidget(split);
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 0, 0, 0);
    notebook = new Notebook(right);
    notebook->setObjectName("notebook");
    right_layout->addWidget(notebook);
    split->addWidget(left_pane);
    split->addWidget(right);
    // A pane dragged to nothing would hide its controls with no sign of them.
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    auto* split_wrap = new QWidget(central);
    auto* split_layout = new QVBoxLayout(split_wrap);
    split_layout->setContentsMargins(10, 0, 10, 10);
    split_layout->addWidget(split);
    grid->addWidget(split_wrap, 1, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    setCentralWidget(central);

    _build_chart_tab();
    _build_follow();
    _build_table_tab();
    _build_imports_tab();
}

void VeltaroApp::set_status(const QString& text) {
    // Painted at once, before a long step on this thread starts; spinning the
    // event loop here would let queued timers run inside that step.
    top_bar->show_status(text);
}

void VeltaroApp::_report_failure(const std::exception& failure, std::string_view failure_status) {
    dialogs_->error(this, qtr("error"), failure_text(failure, translator_));
    set_status(qtr(failure_status));
}

void VeltaroApp::open_data_file() {
    if (jobs_->must_wait([this] { open_data_file(); })) return;
    QString path = _choose_data_file();
    if (!path.isEmpty()) load_path(path);
}

QString VeltaroApp::_choose_data_file() {
    std::vector<FileFilter> filters = {
        {qtr("ft_all_supported"), "*.csv *.xlsx *.xlsm *.xls *.xltx *.xltm *.log *.log.txt *.txt"},
        {qtr("ft_csv"), "*.csv"},
        {qtr("ft_excel"), "*.xlsx *.xlsm *.xls *.xltx *.xltm"},
        {qtr("ft_jeti"), "*.log *.log.txt *.txt"},
        {qtr("ft_all_files"), "*.*"},
    };
    QString path = dialogs_->open_file(this, qtr("open_dialog_title"), filters, last_folder_);
    if (!path.isEmpty()) _remember_folder(path);
    return path;
}

void VeltaroApp::load_path(const QString& path, const QString& status_note) {
    load_native_path(QFile::encodeName(path).toStdString(), status_note);
}

void VeltaroApp::load_native_path(const std::string& file, const QString& status_note, const ImportSettings& settings) {
    if (jobs_->must_wait([this, file, status_note, settings] { load_native_path(file, status_note, settings); })) return;
    LoadRequest request{file, true, false, "status_load_failed", status_note};
    request.settings = settings;
    _read_file(std::move(request));
}

void VeltaroApp::_read_file(LoadRequest request) {
    // The work is made before the request moves into the call.
    LoadFlow::ReadWork work = load_.read_file_work(request.path, _y_list_state(), request.settings, _chart_area());
    JobText text = _reading_text(request.path);
    _read_in_background(std::move(text), std::move(work), std::move(request));
}

JobText VeltaroApp::_reading_text(const std::string& path) {
    // Shown with replacement characters where the name is not UTF-8; read by its own bytes.
    return {"job_reading_file", {{"file", std::filesystem::path(path).filename().string()}}};
}

void VeltaroApp::_read_in_background(JobText text, LoadFlow::ReadWork work, LoadRequest request) {
    auto read = std::make_shared<ReadData>();
    jobs_->read(
        std::move(text), [work = std::move(work), read](const LoadControl& control) { *read = work(control); },
        [this, read, request = std::move(request)](std::exception_ptr failure) mutable {
            try {
                if (failure) std::rethrow_exception(failure);
                if (request.path.empty()) request.path = read->stored_path;
                _apply_read(std::move(*read), request);
                if (request.from_history) notebook->setCurrentIndex(0);
            } catch (const std::exception&) {
                _report_read_failure(std::current_exception(), request);
            }
        });
}

void VeltaroApp::_report_read_failure(std::exception_ptr failure, const LoadRequest& request) {
    if (request.sheet_switch) _show_sheet_choice();
    try {
        std::rethrow_exception(failure);
    } catch (const LoadCancelled&) {
        // A cancelled read leaves everything as it was, the status line included.
    } catch (const VeltaroError& e) {
        if (request.sheet_switch) set_status(failure_text(e, translator_));
        else _report_load_failure(e, request);
        _add_status_note(request.status_note);
    } catch (const std::exception& e) {
        _report_failure(e, request.failure_status);
        _add_status_note(request.status_note);
    }
}

void VeltaroApp::_apply_loaded_dataframe(Dataset loaded, const std::string& path, FileMeta meta, bool save_to_repo,
                                         bool imported_from_history) {
    LoadRequest request{path, save_to_repo, imported_from_history, "status_load_failed", {}};
    _apply_read(LoadFlow::prepare(LoadedFile{std::move(loaded), std::move(meta)}, _y_list_state(), {},
                                  load_.channel_definitions()),
                request);
}

void VeltaroApp::_apply_read(ReadData read, const LoadRequest& request) {
    // Reading the current file again keeps the zoom; any other data, a stored
    // import among them, would be cut to a range that means nothing for it.
    const bool reload = load_.has_data() && !load_.from_history() && !request.from_history &&
                        request.path == load_.path() &&
                        meta_text(read.meta, "sheet_name") == meta_text(load_.meta(), "sheet_name") &&
                        user_settings_of(read.meta) == user_settings_of(load_.meta());
    views_.keep_first(std::move(read.first));
    CurveCache first_curves = std::move(read.first_curves);
    load_.make_current(std::move(read), request.path, request.from_history);
    _show_channels_in_list();
    chart_->reset_range_state();
    if (!reload) {
        views_.forget_zoom();
        chart_->start_new_file();
    }
    chart_->adopt_curves(std::move(first_curves));
    _use_event_column(event_column_after_load(chart_->event_column(), reload, *load_.data(), load_.meta()));
    _show_current_data();
    if (request.from_history && !request.history_table.empty())
        _remember_opened({RecentEntry::Kind::Import, request.path, request.history_table});
    else if (!request.from_history && !request.path.empty())
        _remember_opened({RecentEntry::Kind::File, request.path, {}});
    // The view it was opened into follows what the load showed; its line ends the status.
    QString status_note = request.status_note;
    if (request.layout) {
        const QString applied = _apply_layout(*request.layout);
        status_note = status_note.isEmpty() ? applied : status_note + " | " + applied;
    }
    if (request.save_to_repo) {
        _store_current_in_background(status_note);
        return;
    }
    set_status(_loaded_status(*load_.file_data()) + " | Aus Historie geladen");
    _add_status_note(status_note);
}

void VeltaroApp::_use_event_column(const std::string& name) {
    chart_->set_event_column(name);
    controls->show_event_columns(event_columns(*load_.data()), name);
}

void VeltaroApp::_add_status_note(const QString& note) {
    if (!note.isEmpty()) set_status(top_bar->status() + " | " + note);
}

void VeltaroApp::_show_current_data() {
    top_bar->show_file(load_.path());
    _show_sheet_choice();
    top_bar->allow_import_settings(_import_settings_apply(load_.path(), load_.from_history()));
    top_bar->allow_compare(true);
    _populate_controls();
    // A drawing has refreshed the overview and the table with the range it
    // ends on; after an empty chart they are left to this step.
    if (!chart_->curves().empty()) return;
    _follow_active_view({ViewFollower::Overview, ViewFollower::Table});
}

std::string VeltaroApp::_loaded_status(const Dataset& loaded) const {
    return tr("status_loaded", {{"rows", count_text(std::int64_t(loaded.row_count()))},
                                {"cols", count_text(std::int64_t(loaded.column_count()))}});
}

void VeltaroApp::_store_current_in_background(const QString& status_note) {
    auto stored = load_.file_data();
    auto table = std::make_shared<std::string>();
    JobText text{"job_storing", {{"file", QFileInfo(QString::fromStdString(load_.path())).fileName().toStdString()}},
                 "job_storing_commit"};
    jobs_->store(
        std::move(text), [work = load_.store_work(), table](const JobRunner::Report& report) { *table = work(report); },
        [this, stored, table, status_note](std::exception_ptr failure) {
            try {
                if (failure) std::rethrow_exception(failure);
                _refresh_import_history();
                // Composed now, in the language of the moment the store committed.
                set_status(_loaded_status(*stored) + " | SQLite-Tabelle: " + *table);
            } catch (const std::exception& e) {
                _report_failure(e, "status_load_failed");
            }
            _add_status_note(status_note);
        });
}

} // namespace veltaro::ui
