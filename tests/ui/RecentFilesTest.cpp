// The open button's menu of the files and stored imports opened last: kept
// across a restart, greyed where the file is gone, and opened from there.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"

using namespace veltaro;
using veltaro::test::AppFixture;

namespace {

std::string small_csv(AppFixture& f, const std::string& name) {
    return f.write(name, "zeit_s;Temp;Höhe\n0;20,5;100\n1;21;101\n2;21,5;103\n");
}

QString stored_table(const AppFixture& f) { return f.status().section(" | SQLite-Tabelle: ", 1); }

// The recent part of the open menu as it shows (the views follow the second
// separator), each entry as its text and whether it can be chosen.
QStringList entries(QMenu* menu) {
    QStringList out;
    int separators = 0;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() && ++separators == 2) break;
        if (!a->isSeparator()) out << (a->isEnabled() ? "" : "(grey) ") + a->text();
    }
    return out;
}

QAction* entry(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

// The user clicks an entry of the open menu.
void click_entry(QMenu* menu, QAction* action) {
    QVERIFY(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    AppFixture::settle();
}

QMenu* open_menu_by_button(AppFixture& f) {
    QTest::mouseClick(f.app->top_bar->open_menu_button, Qt::LeftButton);
    AppFixture::settle();
    return f.app->top_bar->open_menu;
}

} // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void an_empty_list_says_so() {
        AppFixture f;
        QMenu* menu = open_menu_by_button(f);
        QVERIFY(menu->isVisible());
        QCOMPARE(entries(menu), (QStringList{"(grey) Keine zuletzt geöffneten Dateien", "(grey) Fehlende Einträge entfernen"}));
        menu->hide();
    }

    void the_list_outlives_the_window_and_greys_what_is_gone() {
        AppFixture f;
        const std::string first = small_csv(f, "a/flug.csv");
        const std::string second = small_csv(f, "b & c.csv");
        f.open(first);
        const QString first_table = stored_table(f);
        f.open(second);
        // The first import again, from the history.
        QTreeWidget* tree = f.app->imports_tab->import_tree;
        tree->clearSelection();
        tree->topLevelItem(1)->setSelected(true);
        f.app->load_selected_import();
        AppFixture::settle();

        // A second start of the program on the same home.
        f.start();
        QTest::keyClick(f.app.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        AppFixture::settle();
        QMenu* menu = f.app->top_bar->open_menu;
        QVERIFY(menu->isVisible());
        QCOMPARE(entries(menu), (QStringList{"flug.csv (Historie: " + first_table + ")", "b && c.csv", "flug.csv",
                                             "(grey) Fehlende Einträge entfernen"}));
        QCOMPARE(menu->actions().at(1)->toolTip(), QString::fromStdString(second));
        menu->hide();

        // The second file is gone: its entry is greyed and can be taken off the list.
        std::filesystem::remove(second);
        menu = open_menu_by_button(f);
        QCOMPARE(entries(menu), (QStringList{"flug.csv (Historie: " + first_table + ")", "(grey) b && c.csv",
                                             "flug.csv", "Fehlende Einträge entfernen"}));
        QCOMPARE(menu->actions().at(1)->toolTip(), "Nicht mehr vorhanden: " + QString::fromStdString(second));
        click_entry(menu, entry(menu, "Fehlende Einträge entfernen"));
        QCOMPARE(int(f.app->recent_entries().size()), 2);

        // Choosing the file reads it, and it moves to the top.
        menu = open_menu_by_button(f);
        click_entry(menu, entry(menu, "flug.csv"));
        QCOMPARE(f.app->top_bar->file_label->text(), QString::fromStdString(first));
        QVERIFY2(f.status().startsWith("Geladen: 3 Zeilen | 3 Spalten"), qPrintable(f.status()));
        QCOMPARE(f.app->recent_entries().front().path, first);

        // The stored import is gone once deleted from the history.
        tree = f.app->imports_tab->import_tree;
        for (int row = 0; row < tree->topLevelItemCount(); ++row) tree->topLevelItem(row)->setSelected(
            tree->topLevelItem(row)->text(4) == first_table);
        f.dialogs->yes_no_answers.push_back(true);
        f.app->delete_selected_import();
        menu = open_menu_by_button(f);
        QCOMPARE(entries(menu).at(1), "(grey) flug.csv (Historie: " + first_table + ")");
        menu->hide();
    }

    void a_stored_import_opens_from_the_list() {
        AppFixture f;
        f.open(small_csv(f, "flug.csv"));
        const QString table = stored_table(f);
        f.app->imports_tab->import_tree->topLevelItem(0)->setSelected(true);
        f.app->load_selected_import();
        AppFixture::settle();
        f.open(f.write("other.csv", "x,y\n1,2\n"));
        std::filesystem::remove(f.dir.path() / "flug.csv");
        QMenu* menu = open_menu_by_button(f);
        QCOMPARE(entries(menu), (QStringList{"other.csv", "flug.csv (Historie: " + table + ")", "(grey) flug.csv",
                                             "Fehlende Einträge entfernen"}));
        click_entry(menu, entry(menu, "flug.csv (Historie: " + table + ")"));
        QCOMPARE(f.status(), QString("Geladen: 3 Zeilen | 3 Spalten | Aus Historie geladen"));
        QCOMPARE(f.app->load_flow().data()->row_count(), std::size_t(3));
    }
};

QTEST_MAIN(RecentFilesTest)
#include "RecentFilesTest.moc"
