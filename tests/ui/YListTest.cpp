// The Y list through the real window: the search, the numeric switch, the
// defaults of a load, the quick actions, the right-click menu and the double click.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

// Strips the three-character mark that stands before the column name in each entry's text, so the
// tests compare bare names. Blanks belonging to the name itself survive, as in "  blank" below.
QStringList listed(AppFixture& f) {
    QStringList names;
    for (int i = 0; i < f.app->controls->y_list->count(); ++i) names << f.app->controls->y_list->item(i)->text().mid(3);
    return names;
}

// Types the text key by key, so the window sees every partial query, as it would from a user. An
// empty text types nothing and just clears the field.
void search(AppFixture& f, const QString& text) {
    f.app->controls->y_search_entry->clear();
    QTest::keyClicks(f.app->controls->y_search_entry, text);
    AppFixture::settle();
}

// The centre is in viewport coordinates, so mouse events using it must go to y_list->viewport(),
// not to the list itself. The row counts the entries listed now and must exist.
QPoint entry_point(AppFixture& f, int row) {
    return f.app->controls->y_list->visualItemRect(f.app->controls->y_list->item(row)).center();
}

} // namespace

// Each test builds its own AppFixture, so no selection or search leaks from one to the next. Input
// goes in as mouse and key events, AppFixture::settle() follows where the effect may come later,
// and then the selection (selected_y) is compared separately from the drawn curves (graph_names),
// because the two may differ for a while. A failing QCOMPARE leaves its test at once.
class YListTest : public QObject {
    Q_OBJECT
private slots:
    void each_keystroke_filters_and_redraws_keeping_the_selection() {
        AppFixture f;
        f.open(f.write("motor.csv", "Motor temp;Motor speed;Battery;Name\n1;2;3;x\n4;5;6;y\n"));
        QCOMPARE(selected_y(f), QStringList({"Motor temp", "Motor speed"}));
        // What the list and the chart show after each keystroke, as it is typed.
        QList<QStringList> lists, curves;
        // The snapshots are taken inside the signal, without a settle, so filtering and redrawing
        // have to be finished by the time this later-connected slot runs. It stays connected and
        // goes on appending during later searches, so both records are compared before the next
        // one.
        QObject::connect(f.app->controls->y_search_entry, &QLineEdit::textChanged, [&] {
            lists << listed(f);
            curves << graph_names(f);
        });
        QTest::keyClicks(f.app->controls->y_search_entry, "MOTor s");
        const QStringList both = {"Motor temp", "Motor speed"}, speed = {"Motor speed"};
        // Seven keys give seven snapshots: "M" up to "MOTor " match both motor columns whatever
        // the case, and only the final "s" drops "Motor temp".
        QCOMPARE(lists, QList<QStringList>({both, both, both, both, both, both, speed}));
        QCOMPARE(curves, QList<QStringList>({both, both, both, both, both, both, speed}));
        // Back to an empty search: the filtered-out column is listed again, unselected.
        search(f, "");
        QCOMPARE(listed(f), QStringList({"Motor temp", "Motor speed", "Battery"}));
        // Filtering an entry out drops it from the selection for good; listing it again does not
        // bring the selection back.
        QCOMPARE(selected_y(f), QStringList({"Motor speed"}));

        struct Case {
            const char* query;
            bool numeric_only;
            QStringList expected;
        } cases[] = {
            {"   ", true, {"Motor temp", "Motor speed", "Battery"}},
            {"TEMP", true, {"Motor temp"}},
            {"nam", true, {}},
            {"nam", false, {"Name"}},
            {"", false, {"Motor temp", "Motor speed", "Battery", "Name"}},
        };
        // Blanks alone count as no query, and the numeric switch combines with the search: "nam"
        // finds the text column "Name" only when the switch is off.
        for (const Case& c : cases) {
            // A click flips the switch, so it is clicked only when its state differs from the one
            // the case wants.
            if (f.app->controls->numeric_only_check->isChecked() != c.numeric_only)
                QTest::mouseClick(f.app->controls->numeric_only_check, Qt::LeftButton);
            search(f, c.query);
            QCOMPARE(listed(f), c.expected);
        }
    }

    void defaults_skip_the_time_columns_and_carry_over_across_loads() {
        AppFixture f;
        struct Case {
            const char* csv;
            QStringList selected;
        } cases[] = {
            {"Time_s;Time_ms;Speed;Height;Temp\n1;1000;2;3;4\n", {"Speed", "Height"}},
            {"Time_s;Time_ms\n1;1000\n2;2000\n", {"Time_s", "Time_ms"}},
            {"elapsed_s;timestamp;x\n1;2;3\n", {"elapsed_s", "timestamp"}},
        };
        // Each file gets a fresh window because a selection carries over into the next load and
        // would mix with the defaults. The first file skips both time columns; the second has
        // nothing else, so they are selected after all.
        for (const Case& c : cases) {
            AppFixture fresh;
            fresh.open(fresh.write("d.csv", c.csv));
            QCOMPARE(selected_y(fresh), c.selected);
        }
        // A column selected by hand stays selected in the next file that has it.
        f.open(f.write("a.csv", "Speed;Volt;Amp;Temp\n1;2;3;4\n"));
        click_y(f, "Temp");
        click_y(f, "Speed");
        // The defaults were Speed and Volt; a click toggles one entry, so Temp joined and Speed
        // left.
        QCOMPARE(selected_y(f), QStringList({"Volt", "Temp"}));
        f.open(f.write("b.csv", "Temp;Druck;Feuchte\n1;2;3\n"));
        QCOMPARE(selected_y(f), QStringList({"Temp", "Druck"}));
        f.open(f.write("c.csv", "Wind;Regen;Temp\n1;2;3\n"));
        // The carried-over Temp joins the two defaults instead of replacing them, which makes
        // three. In b.csv it was itself one of the first two columns, so the result there stayed
        // at two.
        QCOMPARE(selected_y(f), QStringList({"Wind", "Regen", "Temp"}));
        QCOMPARE(graph_names(f), QStringList({"Wind", "Regen", "Temp"}));
    }

    void quick_actions_and_the_preview() {
        AppFixture f;
        f.open(f.write("q.csv", "a;b;c;d\n1;2;3;4\n"));
        QCOMPARE(f.app->controls->selected_preview->toPlainText(), QString("a, b"));
        QTest::mouseClick(f.app->controls->invert_selection_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList({"c", "d"}));
        QCOMPARE(graph_names(f), QStringList({"c", "d"}));
        search(f, "a");
        QTest::mouseClick(f.app->controls->select_all_button, Qt::LeftButton);
        AppFixture::settle();
        // The search dropped c and d from the selection, and selecting all takes only the listed
        // entries, here a alone.
        QCOMPARE(selected_y(f), QStringList({"a"}));
        search(f, "");
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList());
        QCOMPARE(f.app->controls->selected_preview->toPlainText(), QString("Noch keine Y-Spalten ausgewählt"));
        // This title belongs to the clear button. Emptying the selection through the right-click
        // menu shows the "Noch keine Y-Spalten ausgewählt" title instead.
        QCOMPARE(chart_title(f), QString("Auswahl gelöscht"));
        QCOMPARE(f.status(), QString("Diagrammauswahl gelöscht"));
        QVERIFY(f.app->chart().last_plot_columns().empty());
    }

    void right_click_menu_and_double_click() {
        AppFixture f;
        // Nothing listed: a right-click does nothing.
        QTest::mouseClick(f.app->controls->y_list->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QVERIFY(!f.app->controls->y_context_menu->isVisible());

        f.open(f.write("r.csv", "a;b;c;  blank\n1;2;3;4\n"));
        QCOMPARE(listed(f).last(), QString("  blank"));
        // Three blanks are the mark of an unselected entry and two belong to the name, so trimming
        // the text would damage the name.
        QCOMPARE(f.app->controls->y_list->item(3)->text(), QString("     blank"));
        // On an unselected entry: it alone is selected, the chart waits for the menu.
        QTest::mouseClick(f.app->controls->y_list->viewport(), Qt::RightButton, {}, entry_point(f, 2));
        AppFixture::settle();
        QVERIFY(f.app->controls->y_context_menu->isVisible());
        QCOMPARE(selected_y(f), QStringList({"c"}));
        QCOMPARE(graph_names(f), QStringList({"a", "b"}));
        f.app->controls->y_context_menu->actions()[1]->trigger(); // add to selection
        // Triggering an action from code does not close its menu, so it is hidden by hand before
        // the next right-click.
        f.app->controls->y_context_menu->hide();
        AppFixture::settle();
        // c was already selected by the right-click, so adding it changes no selection; the action
        // is what brings the chart up to date.
        QCOMPARE(graph_names(f), QStringList({"c"}));

        // Below the last entry the menu acts on the last one, with its own blanks.
        QPoint below(entry_point(f, 3).x(), f.app->controls->y_list->viewport()->height() - 3);
        QTest::mouseClick(f.app->controls->y_list->viewport(), Qt::RightButton, {}, below);
        AppFixture::settle();
        QCOMPARE(f.app->controls->context_y_index(), std::optional<int>(3));
        f.app->controls->y_context_menu->actions()[0]->trigger(); // only this one
        f.app->controls->y_context_menu->hide();
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList({"  blank"}));
        QCOMPARE(graph_names(f), QStringList({"  blank"}));
        // Removing the only selected entry leaves an empty chart waiting for a choice.
        QTest::mouseClick(f.app->controls->y_list->viewport(), Qt::RightButton, {}, entry_point(f, 3));
        f.app->controls->y_context_menu->actions()[2]->trigger();
        f.app->controls->y_context_menu->hide();
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList());
        QCOMPARE(chart_title(f), QString("Noch keine Y-Spalten ausgewählt"));

        // The selection is empty at this point, so b can only come from the double click, which
        // also redraws without the menu.
        QTest::mouseDClick(f.app->controls->y_list->viewport(), Qt::LeftButton, {}, entry_point(f, 1));
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList({"b"}));
        QCOMPARE(graph_names(f), QStringList({"b"}));
    }

    void space_toggles_the_current_entry_alone() {
        AppFixture f;
        f.open(f.write("k.csv", "Time_s;Altitude;Vario;Speed;Volt\n0;1;2;3;4\n1;5;6;7;8\n"));
        QCOMPARE(selected_y(f), QStringList({"Altitude", "Vario"}));
        click_y(f, "Altitude"); // out of the selection; the current entry
        QTest::keyClick(f.app->controls->y_list, Qt::Key_Down);
        QTest::keyClick(f.app->controls->y_list, Qt::Key_Down);
        AppFixture::settle();
        QCOMPARE(f.app->controls->y_list->currentRow(), y_row(f, "Speed"));
        // The arrow keys move the current entry from Altitude over Vario to Speed but leave the
        // selection as it was.
        QCOMPARE(selected_y(f), QStringList({"Vario"}));
        QTest::keyClick(f.app->controls->y_list, Qt::Key_Space);
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList({"Vario", "Speed"}));
        QCOMPARE(graph_names(f), QStringList({"Vario", "Speed"}));
        QTest::keyClick(f.app->controls->y_list, Qt::Key_Space);
        AppFixture::settle();
        QCOMPARE(selected_y(f), QStringList({"Vario"}));
        QCOMPARE(f.app->controls->y_list->currentRow(), y_row(f, "Speed"));
    }

    void the_current_entry_is_not_highlighted() {
        AppFixture f;
        f.open(f.write("h.csv", "a;b;c\n1;2;3\n"));
        click_y(f, "c");
        click_y(f, "c"); // current again, but not selected
        QCOMPARE(f.app->controls->y_list->currentRow(), 2);
        veltaro::ui::YListWidget* list = f.app->controls->y_list;
        // Row 2 is the last entry, so the pixels below it show the bare list background. The
        // rectangle and the grabbed picture share viewport coordinates, which match pixel for
        // pixel at a device pixel ratio of 1.
        const QRect r = list->visualItemRect(list->item(2));
        const QImage shot = list->viewport()->grab().toImage();
        // An unselected current entry looks like the empty space below it: its
        // edges carry neither a fill nor a focus frame.
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor empty = shot.pixelColor(x, r.bottom() + 4);
            QCOMPARE(shot.pixelColor(x, r.top()), empty);
            QCOMPARE(shot.pixelColor(x, r.bottom()), empty);
        }
    }
};

// Supplies main() with the application object the widgets need and runs the private slots in turn.
// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(YListTest)
#include "YListTest.moc"
