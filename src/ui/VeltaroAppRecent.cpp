// The open button's menu: the files and stored imports opened last (kept
// beside the history, greyed where the file or import is gone) and the views.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "core/Error.h"
#include "core/history/DataRepository.h"
#include "ui/TopBar.h"
#include "ui/VeltaroApp.h"

namespace veltaro::ui {

namespace {

// Every stored import, however many there are: an older one is still there.
constexpr int ALL_IMPORTS = 1 << 30;

std::set<std::string> stored_tables(DataRepository& history) {
    std::set<std::string> tables;
    for (const ImportEntry& e : history.recent_imports(ALL_IMPORTS)) tables.insert(e.dataset_table);
    return tables;
}

// `tables`: the stored imports' tables.
bool entry_available(const RecentEntry& entry, const std::set<std::string>& tables) {
    if (entry.kind == RecentEntry::Kind::Import) return tables.count(entry.table) > 0;
    std::error_code ec;
    return std::filesystem::is_regular_file(entry.path, ec);
}

// A menu entry shows "&" as a mnemonic unless it is doubled.
QString menu_text(QString text) { return text.replace('&', "&&"); }

} // namespace

void VeltaroApp::_load_recent_entries() {
    try {
        recent_ = load_recent_entries(recent_path_beside(load_.db_path()), translator_);
    } catch (const VeltaroError& e) {
        // The window starts with an empty list; the next file opened replaces the file.
        std::fprintf(stderr, "veltaro: %s\n", e.what());
    }
}

void VeltaroApp::_remember_opened(RecentEntry entry) {
    recent_ = with_opened(std::move(recent_), std::move(entry));
    _save_recent_entries();
}

void VeltaroApp::_save_recent_entries() {
    try {
        save_recent_entries(recent_path_beside(load_.db_path()), recent_, translator_);
    } catch (const VeltaroError& e) {
        // Only the list of the next session is short of this change; what was
        // opened is shown and stored, so the status line keeps its message.
        std::fprintf(stderr, "veltaro: %s\n", e.what());
    }
}

bool VeltaroApp::recent_available(const RecentEntry& entry) {
    return entry_available(entry, stored_tables(load_.repository()));
}

void VeltaroApp::open_recent(const RecentEntry& entry) {
    if (jobs_->must_wait([this, entry] { open_recent(entry); })) return;
    if (entry.kind == RecentEntry::Kind::Import) _load_import(entry.table);
    else load_native_path(entry.path);
}

void VeltaroApp::remove_missing_recent() {
    const std::set<std::string> tables = stored_tables(load_.repository());
    std::vector<RecentEntry> kept;
    for (const RecentEntry& e : recent_)
        if (entry_available(e, tables)) kept.push_back(e);
    if (kept == recent_) return;
    recent_ = std::move(kept);
    _save_recent_entries();
}

void VeltaroApp::_fill_open_menu() {
    QMenu* menu = top_bar->open_menu;
    menu->clear();
    menu->setToolTipsVisible(true);
    if (recent_.empty()) menu->addAction(qtr("recent_none"))->setEnabled(false);
    // Two files of one name are told apart by their whole paths; a stored
    // import is by its table.
    std::map<QString, int> names;
    for (const RecentEntry& e : recent_)
        if (e.kind == RecentEntry::Kind::File) ++names[QFileInfo(QFile::decodeName(e.path.c_str())).fileName()];
    const std::set<std::string> tables = stored_tables(load_.repository());
    bool any_missing = false;
    for (const RecentEntry& e : recent_) {
        const QString path = QFile::decodeName(e.path.c_str());
        const QString name = QFileInfo(path).fileName();
        const bool is_import = e.kind == RecentEntry::Kind::Import;
        const QString shown = !is_import && names[name] > 1 ? path : name;
        const bool available = entry_available(e, tables);
        QAction* a = menu->addAction(menu_text(
            is_import ? qtr("recent_import_entry", {{"file", shown.toStdString()}, {"table", e.table}}) : shown));
        a->setToolTip(available ? path : qtr("recent_missing_tooltip", {{"path", path.toStdString()}}));
        a->setEnabled(available);
        any_missing = any_missing || !available;
        connect(a, &QAction::triggered, this, [this, e] { open_recent(e); });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(qtr("recent_remove_missing"));
    remove->setObjectName("recent_remove_missing");
    remove->setEnabled(any_missing);
    connect(remove, &QAction::triggered, this, [this] { remove_missing_recent(); });

    menu->addSeparator();
    connect(menu->addAction(qtr("layout_open_with")), &QAction::triggered, this, [this] { open_file_with_layout(); });
    QAction* save = menu->addAction(qtr("layout_save"));
    save->setEnabled(load_.has_data());
    connect(save, &QAction::triggered, this, [this] { save_layout(); });
    QAction* apply = menu->addAction(qtr("layout_apply"));
    apply->setEnabled(load_.has_data());
    connect(apply, &QAction::triggered, this, [this] { choose_and_apply_layout(); });
}

} // namespace veltaro::ui
