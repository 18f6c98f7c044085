// The sheet of a workbook chosen in the controls: offered for workbooks of
// several sheets, read through the load flow and stored like any load.
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

#include "support/DatasetsWorkbook.h"
#include "ui/imports/ImportsTab.h"
#include "ui/support/AppFixture.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Collects the texts in the box's own order, so a comparison with a list checks the order of the
// sheets as well as their names.
QStringList entries(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// The user picks an entry of the sheet box (its popup answers with `activated`).
void pick_sheet(AppFixture& f, const QString& sheet) {
    // A sheet the box does not offer fails the test here, but QVERIFY2 only leaves this helper:
    // the calling test runs on with the old sheet.
    QComboBox* combo = f.app->controls->sheet_combo;
    int index = combo->findText(sheet);
    QVERIFY2(index >= 0, qPrintable(sheet));
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not send `activated`, which Qt keeps for a choice by the user, so
    // it is sent by hand.
    emit combo->activated(index);
    AppFixture::settle();
}

// Tells which sheet or file is loaded by its first column, e.g. "mpg" for mtcars. It needs loaded
// data with at least one column.
std::string first_column(AppFixture& f) { return f.app->load_flow().data()->column(0).name(); }

} // namespace

class SheetChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void the_imports_list_shows_each_files_path_and_sheet() {
        AppFixture f;
        const std::string workbook = write_datasets_xlsx(f.dir);
        f.open(workbook);
        pick_sheet(f, "mtcars");
        const std::string csv = f.write("daten.csv", "zeit_s;a\n0;1\n1;2\n");
        f.open(csv);
        QTreeWidget* imports = f.app->imports_tab->import_tree;
        // Two files make three imports, since picking mtcars stored the workbook a second time.
        // The newest comes first: the CSV in row 0, mtcars in row 1, iris in row 2.
        QCOMPARE(imports->topLevelItemCount(), 3);
        auto tip = [&](int row) { return imports->topLevelItem(row)->toolTip(1); };
        QCOMPARE(imports->topLevelItem(1)->text(1), QString("datasets.xlsx"));
        QCOMPARE(tip(0), QString::fromStdString(csv));
        QCOMPARE(tip(1), QString::fromStdString(workbook) + "\nBlatt: mtcars");
        QCOMPARE(tip(2), QString::fromStdString(workbook) + "\nBlatt: iris");
        f.app->_set_language("es");
        AppFixture::settle();
        QCOMPARE(tip(1), QString::fromStdString(workbook) + "\nHoja: mtcars");
        // Back to German, because the overview line compared at the end is expected with its
        // German label.
        f.app->_set_language("de");
        AppFixture::settle();

        // The reload of a workbook's import still knows no sheet of its own.
        imports->topLevelItem(1)->setSelected(true);
        QTest::mouseClick(f.app->imports_tab->load_import_button, Qt::LeftButton);
        AppFixture::settle();
        // "mpg" proves that the selected row was loaded, as the CSV loaded before it starts with
        // "zeit_s".
        QCOMPARE(first_column(f), std::string("mpg"));
        // QStringList::value gives an empty string for a missing line, so a shorter overview fails
        // the comparison instead of reading past the end.
        QCOMPARE(overview_lines(f).value(7), QString("Excel-Blatt:\t-"));
    }

    void another_sheet_is_loaded_and_stored() {
        AppFixture f;
        f.open(write_datasets_xlsx(f.dir));
        QComboBox* combo = f.app->controls->sheet_combo;
        QVERIFY(combo->isVisible());
        QCOMPARE(f.app->controls->sheet_label->text(), QString("Blatt:"));
        // "leer" is offered although it has no columns; that only shows once it is picked.
        QCOMPARE(entries(combo), QStringList({"iris", "mtcars", "chickwts", "quakes", "leer"}));
        QCOMPARE(combo->currentText(), QString("iris"));
        QTreeWidget* imports = f.app->imports_tab->import_tree;
        QCOMPARE(imports->topLevelItemCount(), 1);

        pick_sheet(f, "mtcars");
        QCOMPARE(first_column(f), std::string("mpg"));
        QCOMPARE(int(f.app->load_flow().data()->row_count()), 4);
        QCOMPARE(meta_text(f.app->load_flow().meta(), "sheet_name"), std::string("mtcars"));
        QCOMPARE(combo->currentText(), QString("mtcars"));
        QVERIFY2(f.status().startsWith("Geladen: 4 Zeilen") && f.status().contains("SQLite-Tabelle: "), qPrintable(f.status()));
        QCOMPARE(imports->topLevelItemCount(), 2);
        QVERIFY(f.app->chart().curves().size() > 0);
        QVERIFY2(overview_lines(f).join('\n').contains("mtcars"), qPrintable(overview_lines(f).join('\n')));

        // A sheet without columns: its reason in the status line, the data stay.
        pick_sheet(f, "leer");
        QCOMPARE(f.status(), f.app->qtr("err_excel_no_sheet"));
        QCOMPARE(first_column(f), std::string("mpg"));
        // pick_sheet had already set the box to "leer", so this checks that a failed load puts it
        // back to the sheet whose data are still shown.
        QCOMPARE(combo->currentText(), QString("mtcars"));
        // Still the two imports of iris and mtcars: the failed load stored nothing.
        QCOMPARE(imports->topLevelItemCount(), 2);
        QVERIFY(f.dialogs->of_kind("error").empty());

        // The label follows the language.
        f.app->_set_language("es");
        AppFixture::settle();
        QCOMPARE(f.app->controls->sheet_label->text(), QString("Hoja:"));
    }

    void other_files_offer_no_sheets() {
        AppFixture f;
        f.open(f.write("werte.csv", "Time_s;a\n0;1\n1;2\n"));
        QVERIFY(!f.app->controls->sheet_combo->isVisible());
        QVERIFY(!f.app->controls->sheet_label->isVisible());
    }
};

QTEST_MAIN(SheetChoiceTest)
#include "SheetChoiceTest.moc"
