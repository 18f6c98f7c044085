#pragma once
// The imports tab's widgets: the two actions, the hint and the list of imports.
#include <QWidget>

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

signals:
    // A double click with the left button anywhere in the list, rows or empty
    // area: it reloads the selected import (or asks for a selection).
    void left_double_clicked();

public:

    QPushButton* load_import_button = nullptr;
    QPushButton* delete_import_button = nullptr;
    QLabel* import_hint_label = nullptr;
    QGroupBox* imports_frame = nullptr;
    QTreeWidget* import_tree = nullptr;
    QMenu* import_context_menu = nullptr;
    QAction* load_action = nullptr;
    QAction* delete_action = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace veltaro::ui
