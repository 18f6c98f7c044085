/*
 * Builds the tab's buttons, import list and context menu, and folds the different ways of asking
 * into three signals without arguments. Whoever receives one calls selected_import() to learn
 * which row is meant. Each row carries its database id beside its texts, so a request is tied to
 * an id and not to a position in the list. The widgets are created without texts; retranslate()
 * supplies them and has to run before show_imports(), whose tooltips use the stored sheet label.
 */
#include "ui/imports/ImportsTab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include "core/data/Values.h"
#include "ui/FlowLayout.h"

namespace veltaro::ui {

namespace {
// The order is the column order on screen: the widths in the constructor and the heading labels in
// retranslate() are listed by position and must change along with it.
enum ImportColumn { ZEIT, DATEI, ZEILEN, SPALTEN, TABELLE };
// show_imports() writes the id under this role into the ZEIT cell and selected_import() reads it
// from the same cell, so both must name the same column and role.
constexpr int ROW_ID_ROLE = Qt::UserRole;

QString last_path_component(const std::string& path) {
    // Both separators count, whatever system the path came from: "C:\data\a.csv" and "/data/a.csv"
    // both give "a.csv". A path without a separator is returned whole.
    std::size_t slash = path.find_last_of("/\\");
    return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}
} // namespace

ImportsTab::ImportsTab(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    // Row 1 holds the list, so it takes all spare height and the button row keeps its own.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    // The hint goes under the buttons where the tab is too narrow for both.
    auto* row = new FlowLayout(8);
    load_import_button = new QPushButton(this);
    load_import_button->setObjectName("load_import_button");
    compare_import_button = new QPushButton(this);
    compare_import_button->setObjectName("compare_import_button");
    delete_import_button = new QPushButton(this);
    delete_import_button->setObjectName("delete_import_button");
    import_hint_label = new QLabel(this);
    import_hint_label->setContentsMargins(4, 0, 0, 0);
    row->add(load_import_button);
    row->add(compare_import_button);
    row->add(delete_import_button);
    row->add(import_hint_label);
    grid->addLayout(row, 0, 0);
    grid->setVerticalSpacing(8);

    imports_frame = new QGroupBox(this);
    auto* frame_layout = new QGridLayout(imports_frame);
    import_tree = new QTreeWidget(imports_frame);
    import_tree->setObjectName("import_tree");
    import_tree->setRootIsDecorated(false);
    import_tree->setColumnCount(5);
    // Several rows may be selected; the actions take the first in list order.
    import_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    import_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    import_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    import_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    import_tree->header()->setStretchLastSection(false);
    const int widths[] = {170, 320, 100, 100, 240};
    for (int i = 0; i < 5; ++i) import_tree->setColumnWidth(i, widths[i]);
    // Mouse events of an item view arrive at its viewport, not at the tree itself, so the filter
    // has to sit there; eventFilter() compares against the same object.
    import_tree->viewport()->installEventFilter(this);
    frame_layout->addWidget(import_tree, 0, 0);
    grid->addWidget(imports_frame, 1, 0);

    // The entries start with empty texts that retranslate() fills, and lead to the same signals as
    // the buttons.
    import_context_menu = new QMenu(this);
    load_action = import_context_menu->addAction(QString());
    delete_action = import_context_menu->addAction(QString());

    connect(load_import_button, &QPushButton::clicked, this, &ImportsTab::load_requested);
    connect(compare_import_button, &QPushButton::clicked, this, &ImportsTab::compare_requested);
    connect(delete_import_button, &QPushButton::clicked, this, &ImportsTab::delete_requested);
    connect(load_action, &QAction::triggered, this, &ImportsTab::load_requested);
    connect(delete_action, &QAction::triggered, this, &ImportsTab::delete_requested);
    connect(import_tree, &QTreeWidget::customContextMenuRequested, this, &ImportsTab::show_context_menu);
}

QString ImportsTab::file_tip(const ImportEntry& e) const {
    // The list names the file only; where it lay, and for a workbook which of
    // its sheets was read, the pointer shows.
    QString tip = QString::fromStdString(e.file_path);
    // A sheet name of "-" counts as no sheet, just like an empty one; the tip is then the path
    // alone.
    const bool sheet_known = !e.sheet_name.empty() && e.sheet_name != "-";
    if (sheet_known) tip += "\n" + sheet_label_ + " " + QString::fromStdString(e.sheet_name);
    return tip;
}

void ImportsTab::show_imports(const std::vector<ImportEntry>& imports) {
    // Clearing deletes the old items and with them the selection, so selected_import() gives
    // nothing until a row is selected again.
    import_tree->clear();
    for (const ImportEntry& e : imports) {
        // Passing the tree as parent appends the item at the end and gives the tree ownership,
        // which keeps the order of the vector.
        auto* item = new QTreeWidgetItem(import_tree);
        item->setText(ZEIT, QString::fromStdString(e.imported_at));
        item->setText(DATEI, last_path_component(e.file_path));
        item->setToolTip(DATEI, file_tip(e));
        item->setText(ZEILEN, QString::fromStdString(count_text(e.row_count)));
        item->setText(SPALTEN, QString::fromStdString(count_text(e.column_count)));
        item->setText(TABELLE, QString::fromStdString(e.dataset_table));
        item->setData(ZEIT, ROW_ID_ROLE, QVariant::fromValue<qlonglong>(e.id));
    }
}

std::optional<ImportsTab::SelectedImport> ImportsTab::selected_import() const {
    // Walks the rows from the top and stops at the first selected one: with rows 2 and 5 selected
    // it gives row 2, whichever was clicked first. The file is the short name from the list, not
    // the path.
    for (int i = 0; i < import_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = import_tree->topLevelItem(i);
        if (item->isSelected())
            return SelectedImport{item->data(ZEIT, ROW_ID_ROLE).toLongLong(), item->text(DATEI), item->text(TABELLE)};
    }
    return std::nullopt;
}

void ImportsTab::show_context_menu(const QPoint& pos) {
    QTreeWidgetItem* item = import_tree->itemAt(pos);
    if (!item) return;
    // The old selection must go first: the menu's actions act on the topmost selected row, which
    // could otherwise be another one than the row clicked.
    import_tree->clearSelection();
    item->setSelected(true);
    import_tree->setCurrentItem(item);
    import_tree->setFocus();
    // The position is relative to the viewport, so the viewport must do the mapping; through the
    // tree the menu would be off by the height of the headings.
    import_context_menu->popup(import_tree->viewport()->mapToGlobal(pos));
}

bool ImportsTab::eventFilter(QObject* watched, QEvent* event) {
    bool mouse_button_event = event->type() == QEvent::MouseButtonPress ||
                              event->type() == QEvent::MouseButtonRelease ||
                              event->type() == QEvent::MouseButtonDblClick;
    // This test also guards the cast below: past it the event is one of the three mouse button
    // types, which are QMouseEvents.
    if (watched != import_tree->viewport() || !mouse_button_event) return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The list's own double-click signal fires for every button and only on
    // rows; the reload belongs to the left button wherever it hits.
    if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) emit load_requested();
    // The view clears the selection on a right click outside the rows; that
    // click must leave the selection as it was (and opens no menu).
    bool right_outside_rows = mouse->button() == Qt::RightButton && !import_tree->itemAt(mouse->position().toPoint());
    // True swallows the event before the view sees it. A left double click gives false, so the
    // view still handles it after the signal.
    return right_outside_rows;
}

void ImportsTab::retranslate(const Translator& t) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    load_import_button->setText(q("load_selected_import"));
    compare_import_button->setText(q("imports_compare"));
    delete_import_button->setText(q("delete_selected_import"));
    import_hint_label->setText(q("import_doubleclick_hint"));
    imports_frame->setTitle(q("imports_frame"));
    sheet_label_ = q("sheet_choice");
    // These labels follow the order of ImportColumn.
    import_tree->setHeaderLabels({q("import_time"), q("file"), q("rows"), q("columns"), q("sqlite_table")});
    load_action->setText(q("load_selected_import"));
    delete_action->setText(q("delete_selected_import"));
}

} // namespace veltaro::ui
