// Views without their data: saved from the open button's menu, applied to a
// file that lacks part of them (which the window says), and a file opened
// straight into one. With no view chosen a load shows what it always shows.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "core/layout/LayoutFile.h"
#include "ui/RunAlignmentDialog.h"
#include "ui/TopBar.h"
#include "ui/chart/XYViewPanel.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

// Makes ten rows with the times 0 to 9; column number c, counted from 0, holds the time multiplied
// by c + 1. For {"A", "B"} the row at time 3 is "3;3;6".
std::string csv(const std::vector<std::string>& columns) {
    std::string out = "Time_s";
    for (const std::string& c : columns) out += ";" + c;
    out += "\n";
    for (int i = 0; i < 10; ++i) {
        out += std::to_string(i);
        for (std::size_t c = 0; c < columns.size(); ++c) out += ";" + std::to_string(i * int(c + 1));
        out += "\n";
    }
    return out;
}

// The user picks `text` in the open button's menu.
void choose_in_open_menu(AppFixture& f, const QString& text) {
    // Clicks through the real menu instead of triggering the action, so the entry must be present,
    // enabled and reachable with the mouse. An answer for a file dialog has to be queued before
    // this call.
    QTest::mouseClick(f.app->top_bar->open_menu_button, Qt::LeftButton);
    AppFixture::settle();
    QMenu* menu = f.app->top_bar->open_menu;
    QAction* chosen = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == text) chosen = a;
    // The text must match exactly, with the ellipsis where the entry has one. In a helper the
    // macro returns from the helper alone: the test is marked as failed, but its next lines still
    // run.
    QVERIFY2(chosen && chosen->isEnabled(), qPrintable(text));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    AppFixture::settle();
}

using Names = std::vector<std::string>;

// Picks `name` in `combo` as a user does: a click, then its name typed.
void type_into(QComboBox* combo, const QString& name) {
    QTest::mouseClick(combo, Qt::LeftButton);
    AppFixture::settle();
    // If the click opened the list, the list would receive the keys. Escape closes it, so the
    // typed name goes to the combo itself.
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    QTest::keyClicks(combo, name);
    AppFixture::settle();
    QCOMPARE(combo->currentText(), name);
}

} // namespace

// The file dialogs are answered from lists in f.dialogs, which also keeps the boxes the window
// showed. Each test queues its answers, picks the menu entry and then reads the state, the boxes
// and the status line.
class LayoutsTest : public QObject {
    Q_OBJECT
private slots:
    void a_view_saved_is_applied_to_another_file_saying_what_it_lacks() {
        AppFixture f;
        // A derived channel the view draws, kept as the window keeps its channels.
        f.write("channels.json", R"({"channels": [{"name": "P", "expression": "[A] * 2"}, {"name": "Q", "expression": "1"}]})");
        // Starts the window again now that channels.json is there, so that it comes up with P and
        // Q.
        f.start();
        f.open(f.write("heute.csv", csv({"A", "B", "C"})));
        QVERIFY(f.app->controls->selected_y_columns() == (Names{"A", "B"}));
        // C, in row 3, and the channel Q are left out, so that the saved view can be checked for
        // holding what is drawn and nothing more.
        f.app->controls->select_y_rows({1, 2, 4});  // A, B and P
        emit f.app->controls->y_selection_changed();
        AppFixture::settle();
        f.app->chart().move_to_pane("B", 1);
        AppFixture::settle();
        f.app->chart().set_on_right_axis("A", true);
        QTest::keyClick(f.app.get(), Qt::Key_C);
        AppFixture::settle();
        QVERIFY(f.app->chart().cursors().on());

        const std::string saved = (f.dir.path() / "layouts" / "flug.json").string();
        f.dialogs->save_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht speichern…");
        // The save dialog was offered the layouts folder beside the window's other files.
        QCOMPARE(f.dialogs->last_folder, QString::fromStdString((f.dir.path() / "layouts").string()));
        QCOMPARE(f.status(), "Ansicht gespeichert: " + QString::fromStdString(saved));
        const Layout layout = read_layout_file(saved, Translator("de"));
        QCOMPARE(QString::fromStdString(layout.x), QString("Time_s"));
        QCOMPARE(int(layout.chart.panes.size()), 2);
        // B was moved to the second pane, so A and P remain in the first, and A alone is on the
        // right axis.
        QVERIFY(layout.chart.panes[0].curves ==
                (std::vector<CurveSlot>{{"A", AxisSide::Right}, {"P", AxisSide::Left}}));
        QVERIFY(layout.chart.panes[1].curves == (std::vector<CurveSlot>{{"B", AxisSide::Left}}));
        // Q exists in the window but is not drawn, so its definition is not saved. P is, because
        // the view could not draw it elsewhere without its expression.
        QVERIFY(layout.channels == (std::vector<ChannelDefinition>{{"P", "[A] * 2"}}));
        QVERIFY(layout.cursors);

        // The next file has no B and no channels of its own: P comes with the view.
        std::filesystem::remove(f.dir.path() / "channels.json");
        // A new window without channels.json knows neither P nor Q, so P can come from nowhere but
        // the saved view.
        f.start();
        f.open(f.write("morgen.csv", csv({"A", "C"})));
        QVERIFY(f.app->chart().model().panes.size() == 1);
        f.dialogs->open_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht anwenden");
        const auto boxes = f.dialogs->of_kind("info");
        QCOMPARE(int(boxes.size()), 1);
        // The box names B alone. P is not lacking, since its expression needs A, which this file
        // has.
        QCOMPARE(boxes[0].text, QString("Diese Datei hat nicht alles, was die Ansicht flug.json zeigt. Es fehlen:\nB"));
        QCOMPARE(f.status(), QString("Ansicht flug.json angewendet | es fehlen: B"));
        // C is in the file but not in the view, so applying the view leaves it unselected.
        QVERIFY(f.app->controls->selected_y_columns() == (Names{"A", "P"}));
        QVERIFY(f.app->chart().on_right_axis("A"));
        QVERIFY(!f.app->chart().on_right_axis("P"));
        QVERIFY(f.app->chart().cursors().on());
        // B was the one curve of the second pane; A and P are still drawn.
        QCOMPARE(int(f.app->chart().curves().size()), 2);

        // Opt-in: the next file opened the usual way shows what a load shows
        // (the selection carried over as a load carries it), one pane, no cursors.
        f.open(f.write("wieder.csv", csv({"A", "B", "C"})));
        // B is selected again in a file that has it, while the panes, the axis side and the
        // cursors are back to those of a plain load.
        QVERIFY(f.app->controls->selected_y_columns() == (Names{"A", "B", "P"}));
        QCOMPARE(int(f.app->chart().model().panes.size()), 1);
        QVERIFY(!f.app->chart().on_right_axis("A"));
        QVERIFY(!f.app->chart().cursors().on());
    }

    // The view is written by the test itself, so it can name a channel the file does not have, and
    // share a pane between that channel and one that exists.
    void a_file_opens_straight_into_a_view() {
        AppFixture f;
        Layout layout;
        layout.x = "[Index] Zeilennummer";
        layout.chart.panes = {Pane{{{"C", AxisSide::Left}}}, Pane{{{"Gone", AxisSide::Right}, {"A", AxisSide::Left}}}};
        const std::string path = (f.dir.path() / "nächster.json").string();
        write_layout_file(path, layout, Translator("de"));
        // One menu entry asks for two files, so two answers are queued: the path of the view and
        // that of the data.
        f.dialogs->open_answers = {QString::fromStdString(path), QString::fromStdString(f.write("b.csv", csv({"A", "B", "C"})))};
        choose_in_open_menu(f, "Datei mit Ansicht öffnen…");
        QCOMPARE(f.app->controls->x_choice(), std::string("[Index] Zeilennummer"));
        // The selection is in the column order of the file, A before C, although the view names C
        // first.
        QVERIFY(f.app->controls->selected_y_columns() == (Names{"A", "C"}));
        // The second pane stays without Gone because A is in it as well.
        QCOMPARE(int(f.app->chart().pane_plans().size()), 2);
        // The text of the load stays in front and the view's text is added behind it, so neither
        // message hides the other. The ten rows are those csv() writes.
        QVERIFY2(f.status().endsWith(" | Ansicht nächster.json angewendet | es fehlen: Gone"), qPrintable(f.status()));
        QVERIFY2(f.status().startsWith("Geladen: 10 Zeilen"), qPrintable(f.status()));
    }

    void a_view_keeps_how_each_run_is_aligned_by_its_name() {
        AppFixture f;
        f.open(f.write("heute.csv", csv({"A", "B"})));
        f.dialogs->open_answers.push_back(QString::fromStdString(f.write("gestern.csv", csv({"A", "B"}))));
        QTest::mouseClick(f.app->top_bar->compare_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(int(f.app->chart().runs().size()), 1);
        // Queues what to do in the alignment dialog, then opens it for the first run. The script
        // is captured by value because the queued function outlives this parameter, and accept()
        // comes last so that the settings made by the script are taken over.
        auto align = [&](std::function<void(ui::RunAlignmentDialog&)> script) {
            f.dialogs->align_scripts.push_back([script](ui::RunAlignmentDialog& d) {
                script(d);
                d.accept();
            });
            f.app->align_run_dialog(0);
            AppFixture::settle();
        };
        align([](ui::RunAlignmentDialog& d) {
            d.offset_button->setChecked(true);
            d.offset_edit->setValue(2.5);
        });
        QCOMPARE(f.app->chart().run_offset(0), 2.5);

        const std::string saved = (f.dir.path() / "layouts" / "lauf.json").string();
        f.dialogs->save_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht speichern…");
        Layout layout = read_layout_file(saved, Translator("de"));
        // The run is stored under its file name without the folder, which is how the view finds it
        // again among the open runs.
        QVERIFY(layout.runs == (std::vector<RunLayout>{{"gestern.csv", {AlignMode::Offset, 2.5, "", TriggerEdge::Rising}}}));
        QVERIFY(!layout.alignment);
        // A run the view names that is not open is said, not dropped.
        layout.runs.push_back({"weg.csv", {AlignMode::Start, 0.0, "", TriggerEdge::Rising}});
        write_layout_file(saved, layout, Translator("de"));

        // The next file lacks B; the run stays and is laid from its start again meanwhile.
        f.open(f.write("morgen.csv", csv({"A"})));
        // Puts the offset back to 0, so that the 2.5 found after applying the view can come from
        // the view alone.
        align([](ui::RunAlignmentDialog& d) { d.start_button->setChecked(true); });
        QCOMPARE(f.app->chart().run_offset(0), 0.0);
        f.dialogs->open_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht anwenden");
        QCOMPARE(f.app->chart().runs()[0].alignment.mode, AlignMode::Offset);
        QCOMPARE(f.app->chart().run_offset(0), 2.5);
        const auto boxes = f.dialogs->of_kind("info");
        QCOMPARE(int(boxes.size()), 1);
        // The box reports missing columns and runs that are not open in two separate paragraphs.
        // The status line below names the missing column only.
        QCOMPARE(boxes[0].text, QString("Diese Datei hat nicht alles, was die Ansicht lauf.json zeigt. Es fehlen:\nB\n\n"
                                        "Die Ansicht richtet Vergleichsläufe aus, die nicht geöffnet sind: weg.csv"));
        QCOMPARE(f.status(), QString("Ansicht lauf.json angewendet | es fehlen: B"));
    }

    void a_view_keeps_the_xy_view_and_applies_it_where_the_file_has_its_columns() {
        AppFixture f;
        f.start();
        f.open(f.write("heute.csv", csv({"Lon", "Lat", "Hoehe"})));
        ui::XYViewPanel* xy = f.app->xy_view;
        // This entry switches the XY view on and off: picked here it shows the panel, picked again
        // further down it hides it.
        choose(f, open_chart_menu(f), QString::fromStdString(f.app->tr("xy_view")));
        QVERIFY(xy->isVisible());
        type_into(xy->x_combo, "Hoehe");
        type_into(xy->y_combo, "Lat");
        type_into(xy->colour_combo, "Lon");
        QTest::mouseClick(xy->equal_scales_box, Qt::LeftButton);
        AppFixture::settle();
        // The order is x, y, colour and equal scales. The same value is compared with the model,
        // the saved file and the view applied later.
        const XYView chosen{"Hoehe", "Lat", "Lon", true};
        QVERIFY(f.app->chart().model().xy == chosen);

        const std::string saved = (f.dir.path() / "layouts" / "xy.json").string();
        f.dialogs->save_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht speichern…");
        QVERIFY(read_layout_file(saved, Translator("de")).chart.xy == chosen);

        // Switched off, the view is no part of what is saved.
        choose(f, open_chart_menu(f), QString::fromStdString(f.app->tr("xy_view")));
        QVERIFY(!f.app->chart().model().xy);
        QVERIFY(!f.app->current_layout().chart.xy);

        // Another window, another file with the columns: the view shows as saved.
        f.start();
        // The columns are in another order and Speed is new, so the view has to find its columns
        // by name and not by position.
        f.open(f.write("morgen.csv", csv({"Hoehe", "Lon", "Speed", "Lat"})));
        QVERIFY(!f.app->xy_view->isVisible());
        f.dialogs->open_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht anwenden");
        // The earlier pointer belongs to the window that start() has replaced, so it is fetched
        // again from the new one.
        xy = f.app->xy_view;
        QVERIFY(xy->isVisible());
        QCOMPARE(xy->x_combo->currentText(), QString("Hoehe"));
        QCOMPARE(xy->y_combo->currentText(), QString("Lat"));
        QCOMPARE(xy->colour_combo->currentText(), QString("Lon"));
        QVERIFY(xy->equal_scales_box->isChecked());
        // There may be no plan while nothing is drawn, so its presence is checked before its
        // content.
        QVERIFY(xy->plan() && xy->plan()->view == chosen);
        // One point for each of the ten rows csv() writes.
        QCOMPARE(xy->plan()->points, std::size_t(10));
        QVERIFY(f.app->chart().model().xy == chosen);
        QCOMPARE(f.status(), QString("Ansicht xy.json angewendet"));

        // A file without the colour column: the view is listed as lacking and stays off.
        f.open(f.write("ohne.csv", csv({"Hoehe", "Lat"})));
        f.dialogs->open_answers.push_back(QString::fromStdString(saved));
        choose_in_open_menu(f, "Ansicht anwenden");
        // Hoehe and Lat are there, yet the view is not shown without its colour: it is applied as
        // a whole or left off.
        QCOMPARE(f.status(), QString("Ansicht xy.json angewendet | es fehlen: Lon"));
        QVERIFY(!f.app->xy_view->isVisible());
        QVERIFY(!f.app->chart().model().xy);
    }

    void a_broken_view_is_refused_with_its_reason() {
        AppFixture f;
        f.open(f.write("a.csv", csv({"A", "B"})));
        // Well-formed JSON with the layout mark in place, but the channel is a number instead of a
        // name. The refusal thus comes from checking the content, not from parsing.
        const std::string bad = f.write("kaputt.json", R"({"veltaro_layout": 1, "panes": [{"curves": [{"channel": 5}]}]})");
        f.dialogs->open_answers.push_back(QString::fromStdString(bad));
        choose_in_open_menu(f, "Ansicht anwenden");
        const auto errors = f.dialogs->of_kind("error");
        QCOMPARE(int(errors.size()), 1);
        // The message gives the full path and the exact place of the bad entry, counted from 0, so
        // a user can find it in the file.
        QCOMPARE(errors[0].text, "Die Ansicht " + QString::fromStdString(bad) +
                                     " ist nicht lesbar: der Eintrag panes[0].curves[0].channel ist ungültig");
        QCOMPARE(f.status(), QString("Ansicht nicht angewendet"));
        // The selection is the one the load made, so a refused view has not changed it.
        QVERIFY(f.app->controls->selected_y_columns() == (Names{"A", "B"}));
    }
};

QTEST_MAIN(LayoutsTest)
#include "LayoutsTest.moc"
