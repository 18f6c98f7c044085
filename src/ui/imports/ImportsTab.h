#pragma once
// The imports tab: the two actions, the hint and the list of imports. It shows
// the imports it is given and reports the user's load and delete requests.
#include <QWidget>
#include <optional>
#include <vector>

#include "core/history/DataRepository.h"
#include "core/i18n/Translator.h"

class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace veltaro::ui {

class ImportsTab : public QWidget {
    Q_OBJECT
public:
    explicit ImportsTab(QWidget* parent);
    void retranslate(const Translator& t);
    // The list shows these imports, newest first as given; each file name
    // shows its whole path as its tooltip, and the sheet read from a workbook.
    void show_imports(const std::vector<ImportEntry>& imports);

    // The first selected row in list order, as the list shows it.
    struct SelectedImport {
        std::int64_t id = 0;
        QString file, table;
    };
    std::optional<SelectedImport> selected_import() const;

signals:
    // The load button, the menu's load entry, or a double click with the left
    // button anywhere in the list, rows or empty area.
    void load_requested();
    // "Zum Vergleich laden": the selected import as a comparison run.
    void compare_requested();
    // The delete button or the menu's delete entry.
    void delete_requested();

public:

    QPushButton* load_import_button = nullptr;
    QPushButton* compare_import_button = nullptr;
    QPushButton* delete_import_button = nullptr;
    QLabel* import_hint_label = nullptr;
    QGroupBox* imports_frame = nullptr;
    QTreeWidget* import_tree = nullptr;
    QMenu* import_context_menu = nullptr;
    QAction* load_action = nullptr;
    QAction* delete_action = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A right click on a row selects only that row and opens the menu there.
    void show_context_menu(const QPoint& pos);
    QString file_tip(const ImportEntry& e) const;
    // "Blatt:" in the current language, for the tooltips.
    QString sheet_label_;
};

} // namespace veltaro::ui
