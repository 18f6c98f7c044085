#include "ui/VeltaroApp.h"

#include <clocale>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "core/Error.h"
#include "core/data/DataFileLoader.h"
#include "core/history/DataRepository.h"
#include "core/i18n/Catalogue.h"
#include "ui/ElidedLabel.h"
#include "ui/YListWidget.h"
#include "ui/chart/ChartTab.h"

namespace veltaro::ui {

namespace {

// The local files a drag carries; links to elsewhere are not ours to open.
QStringList dropped_files(const QMimeData* mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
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
            if (dropped_files(drag->mimeData()).isEmpty()) return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop:
            if (dropped_files(static_cast<QDropEvent*>(event)->mimeData()).isEmpty()) return false;
            drop_(static_cast<QDropEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void(QDropEvent*)> drop_;
};

// The flag at 1, 2 and 3 device pixels per point, each pixel a square block, so
// that HiDPI screens show sharp stripes instead of a smoothed-up 24 x 16 picture.
QIcon pixel_exact_icon(const QImage& image) {
    QIcon icon;
    for (int factor = 1; factor <= 3; ++factor) {
        QImage scaled = image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled.setDevicePixelRatio(factor);
        icon.addPixmap(QPixmap::fromImage(scaled));
    }
    return icon;
}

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
    : translator_("de"), dialogs_(env.dialogs ? env.dialogs : std::make_shared<QtDialogs>()) {
    // Numbers are written with "." whatever the user's locale: the core and the
    // workbook writer format them with the C library.
    std::setlocale(LC_NUMERIC, "C");
    setWindowTitle(QString::fromUtf8(APP_TITLE.data(), int(APP_TITLE.size())));
    resize(1720, 980);
    setMinimumSize(1380, 860);
    QTimer::singleShot(80, this, [this] { _maximize_startup_window(); });
    _open_repository(env.db_path);
    _build_style();
    _build_ui();
    _install_shortcuts();
    route_file_drops_to(this, [this](QDropEvent* event) { dropEvent(event); });
    _apply_language();
    _refresh_import_history();
}

void VeltaroApp::_install_shortcuts() {
    auto add = [this](const QKeySequence& keys, auto&& action) {
        auto* a = new QAction(this);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, action);
        addAction(a);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { open_data_file(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { export_visible_plot_data(); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { export_plot_png(); });
    add(QKeySequence(Qt::Key_F5), [this] { reload_current_file(); });
    add(QKeySequence(Qt::Key_Escape), [this] { reset_time_range(); });
    for (int i = 0; i < 3; ++i) {
        QKeySequence keys(Qt::CTRL | Qt::Key(Qt::Key_1 + i));
        add(keys, [this, i] { notebook->setCurrentIndex(i); });
        notebook->setTabToolTip(i, keys.toString(QKeySequence::NativeText));
    }
    auto tip = [](QWidget* w, const QKeySequence& keys) { w->setToolTip(keys.toString(QKeySequence::NativeText)); };
    tip(open_button, QKeySequence(Qt::CTRL | Qt::Key_O));
    tip(export_visible_button_left, QKeySequence(Qt::CTRL | Qt::Key_S));
    tip(chart_tab->export_visible_button_chart, QKeySequence(Qt::CTRL | Qt::Key_S));
    tip(export_png_button_left, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    tip(chart_tab->reset_range_button, QKeySequence(Qt::Key_Escape));
}

void VeltaroApp::reload_current_file() {
    // Reads the file again from disk, as a new import; a reload from the
    // history has no file to read, so nothing happens then.
    if (current_file.empty() || _imported_from_history) return;
    load_path(QString::fromStdString(current_file));
}

void VeltaroApp::dragEnterEvent(QDragEnterEvent* event) {
    if (!dropped_files(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void VeltaroApp::dropEvent(QDropEvent* event) {
    QStringList paths = dropped_files(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    // The file manager waits until the drop returns; the load, and its error
    // box if it fails, come after that.
    QTimer::singleShot(0, this, [this, path = paths.first(), count = paths.size()] {
        load_path(path);
        if (count > 1)
            set_status(status_label->text() + " | " +
                       qtr("status_drop_first_only", {{"count", std::to_string(count)}}));
    });
}

VeltaroApp::~VeltaroApp() = default;

void VeltaroApp::_maximize_startup_window() {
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
    grid->addWidget(_build_top_bar(), 0, 0);

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName("main_split");
    auto* left = new QWidget(split);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 8, 0);
    left_layout->addWidget(_build_controls_panel());

    auto* right = new QWidget(split);
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(0, 0, 0, 0);
    notebook = new QTabWidget(right);
    notebook->setObjectName("notebook");
    right_layout->addWidget(notebook);
    split->addWidget(left);
    split->addWidget(right);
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
    _build_table_tab();
    _build_imports_tab();
}

QWidget* VeltaroApp::_build_top_bar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 10, 10, 6);
    // Only the gaps below separate the top bar's widgets.
    row->setSpacing(0);
    open_button = new QPushButton(bar);
    open_button->setObjectName("open_button");
    connect(open_button, &QPushButton::clicked, this, [this] { open_data_file(); });
    file_label = new ElidedLabel(bar, Qt::ElideMiddle);
    file_label->setObjectName("file_label");
    status_label = new ElidedLabel(bar);
    status_label->setObjectName("status_label");
    status_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status_label->setText(qtr("ready"));
    lang_label = new QLabel(bar);
    lang_label->setObjectName("lang_label");
    language_button_frame = new QFrame(bar);
    auto* flags = new QHBoxLayout(language_button_frame);
    flags->setContentsMargins(0, 0, 0, 0);
    flags->setSpacing(6);
    for (auto code_view : LANGUAGES) {
        std::string code(code_view);
        flag_images[code] = _make_flag_image(code);
        auto* b = new QPushButton(language_button_frame);
        b->setObjectName(QString::fromStdString("language_button_" + code));
        b->setIcon(pixel_exact_icon(flag_images[code]));
        b->setIconSize(QSize(24, 16));
        b->setFixedSize(30, 22);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, code] { _set_language(code); });
        language_buttons[code] = b;
        flags->addWidget(b);
    }
    row->addWidget(open_button);
    row->addSpacing(10);
    row->addWidget(file_label, 1);
    row->addWidget(status_label);
    row->addSpacing(10 + 10);
    row->addWidget(lang_label);
    row->addSpacing(6);
    row->addWidget(language_button_frame);
    return bar;
}

QWidget* VeltaroApp::_build_controls_panel() {
    controls_frame = new QGroupBox(this);
    controls_frame->setObjectName("controls_frame");
    auto* g = new QGridLayout(controls_frame);
    // The label column keeps 8 pixels from the fields, the search field 8 from the check.
    g->setHorizontalSpacing(8);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);

    x_axis_label = new QLabel(controls_frame);
    x_combo = new QComboBox(controls_frame);
    x_combo->setObjectName("x_combo");
    x_combo->setEditable(false);
    // Only a user's pick counts; filling the box from a load does not redraw.
    connect(x_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { _on_axis_or_selection_change(); });
    g->addWidget(x_axis_label, 0, 0, Qt::AlignLeft);
    g->addWidget(x_combo, 0, 1, 1, 3);

    y_search_label = new QLabel(controls_frame);
    y_search_entry = new QLineEdit(controls_frame);
    y_search_entry->setObjectName("y_search_entry");
    connect(y_search_entry, &QLineEdit::textChanged, this, [this] { _filter_y_columns(); });
    numeric_only_check = new QCheckBox(controls_frame);
    numeric_only_check->setObjectName("numeric_only_check");
    numeric_only_check->setChecked(true);
    connect(numeric_only_check, &QCheckBox::toggled, this, [this] { _filter_y_columns(); });
    g->addWidget(y_search_label, 1, 0, Qt::AlignLeft);
    g->addWidget(y_search_entry, 1, 1);
    g->addWidget(numeric_only_check, 1, 2, 1, 2, Qt::AlignLeft);

    y_values_label = new QLabel(controls_frame);
    g->addWidget(y_values_label, 2, 0, Qt::AlignLeft | Qt::AlignTop);
    y_list = new YListWidget(this, controls_frame);
    y_list->setObjectName("y_list");
    g->addWidget(y_list, 2, 1, 1, 3);
    y_context_menu = new QMenu(this);
    y_context_menu->addAction(QString(), this, [this] { _activate_context_y_only(); });
    y_context_menu->addAction(QString(), this, [this] { _add_context_y_to_selection(); });
    y_context_menu->addAction(QString(), this, [this] { _remove_context_y_from_selection(); });
    y_context_menu->addSeparator();
    y_context_menu->addAction(QString(), this, [this] { select_all_y(); });
    y_context_menu->addAction(QString(), this, [this] { clear_selection(); });

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    select_all_button = new QPushButton(controls_frame);
    invert_selection_button = new QPushButton(controls_frame);
    clear_selection_button = new QPushButton(controls_frame);
    select_all_button->setObjectName("select_all_button");
    invert_selection_button->setObjectName("invert_selection_button");
    clear_selection_button->setObjectName("clear_selection_button");
    connect(select_all_button, &QPushButton::clicked, this, [this] { select_all_y(); });
    connect(invert_selection_button, &QPushButton::clicked, this, [this] { invert_y_selection(); });
    connect(clear_selection_button, &QPushButton::clicked, this, [this] { clear_selection(); });
    buttons->addWidget(select_all_button);
    buttons->addSpacing(6);
    buttons->addWidget(invert_selection_button);
    buttons->addSpacing(6);
    buttons->addWidget(clear_selection_button);
    buttons->addStretch(1);
    g->addLayout(buttons, 3, 1, 1, 3);

    selected_label = new QLabel(controls_frame);
    selected_preview = new QPlainTextEdit(controls_frame);
    selected_preview->setObjectName("selected_preview");
    selected_preview->setReadOnly(true);
    selected_preview->setWordWrapMode(QTextOption::WordWrap);
    selected_preview->setFixedHeight(selected_preview->fontMetrics().lineSpacing() * 4 + 16);
    g->addWidget(selected_label, 4, 0, Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(selected_preview, 4, 1, 1, 3);

    main_hint_label = new QLabel(controls_frame);
    main_hint_label->setWordWrap(true);
    main_hint_label->setMinimumHeight(main_hint_label->fontMetrics().lineSpacing() * 3);
    g->addWidget(main_hint_label, 5, 1, 1, 3, Qt::AlignLeft);

    auto* exports = new QHBoxLayout();
    exports->setSpacing(0);
    export_visible_button_left = new QPushButton(controls_frame);
    export_png_button_left = new QPushButton(controls_frame);
    export_visible_button_left->setObjectName("export_visible_button_left");
    export_png_button_left->setObjectName("export_png_button_left");
    connect(export_visible_button_left, &QPushButton::clicked, this, [this] { export_visible_plot_data(); });
    connect(export_png_button_left, &QPushButton::clicked, this, [this] { export_plot_png(); });
    exports->addStretch(1);
    exports->addWidget(export_visible_button_left);
    exports->addSpacing(8);
    exports->addWidget(export_png_button_left);
    g->addLayout(exports, 6, 1, 1, 3);
    return controls_frame;
}

void VeltaroApp::set_status(const QString& text) {
    status_label->setText(text);
    // The new text must be on screen before a long blocking step starts.
    status_label->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void VeltaroApp::open_data_file() {
    std::vector<FileFilter> filters = {
        {qtr("ft_all_supported"), "*.csv *.xlsx *.xlsm *.xls *.xltx *.xltm *.log *.log.txt *.txt"},
        {qtr("ft_csv"), "*.csv"},
        {qtr("ft_excel"), "*.xlsx *.xlsm *.xls *.xltx *.xltm"},
        {qtr("ft_jeti"), "*.log *.log.txt *.txt"},
        {qtr("ft_all_files"), "*.*"},
    };
    QString path = dialogs_->open_file(this, qtr("open_dialog_title"), filters);
    if (path.isEmpty()) return;
    load_path(path);
}

void VeltaroApp::load_path(const QString& path) {
    try {
        set_status(qtr("status_loading"));
        LoadedFile loaded = DataFileLoader::load_file(path.toStdString(), translator_);
        _apply_loaded_dataframe(std::move(loaded.data), path.toStdString(), std::move(loaded.meta), true, false);
    } catch (const std::exception& e) {
        dialogs_->error(this, qtr("error"), QString::fromStdString(e.what()));
        set_status(qtr("status_load_failed"));
    }
}

void VeltaroApp::_apply_loaded_dataframe(Dataset loaded, const std::string& path, FileMeta meta, bool save_to_repo,
                                         bool imported_from_history) {
    df = std::make_shared<const Dataset>(std::move(loaded));
    file_meta = std::move(meta);
    current_file = path;
    _reset_applied_time_range_state();
    _imported_from_history = imported_from_history;
    file_label->setText(QString::fromStdString(current_file));
    _prepare_timeline_candidates();
    _populate_controls();
    _update_info_panel();
    _refresh_active_table();
    std::string status = tr("status_loaded", {{"rows", count_text(std::int64_t(df->row_count()))},
                                              {"cols", count_text(std::int64_t(df->column_count()))}});
    if (save_to_repo) {
        std::string table = _save_current_to_history();
        _refresh_import_history();
        status += " | SQLite-Tabelle: " + table;
    } else {
        status += " | Aus Historie geladen";
    }
    set_status(status);
}

} // namespace veltaro::ui
