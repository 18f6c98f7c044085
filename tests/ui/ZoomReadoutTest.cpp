// The zoom-linked active range and the point-value readout through the real
// window: what follows a zoom, the range reset, hover and click readouts.
#include <QPushButton>
#include <cmath>
#include <filesystem>
#include <QTreeWidget>
#include <QTest>
#include <QWheelEvent>

#include "core/overview/InfoPanelText.h"
#include "core/table/TableBuild.h"
#include "core/timeline/ActiveViewBuilder.h"
#include "ui/chart/NavigationToolbar.h"
#include "support/SecondsCsv.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/TableProbe.h"
#include "ui/table/TableTab.h"

using namespace veltaro::test;

namespace {

// Time_s 0..10 and three curves a = t, b = 2t, c = 3t; a and b are drawn at first.
std::string three_curves_csv() {
    return seconds_csv({"a", "b", "c"}, 10, [](int i) { return std::vector<long long>{i, 2 * i, 3 * i}; });
}

QImage picture(AppFixture& f) { return plot_of(f)->grab().toImage(); }

void open_three_curves(AppFixture& f) {
    f.open(f.write("drei.csv", three_curves_csv()));
    lay_out(f);
}

QString table_note(AppFixture& f) { return f.app->table_tab->table_note_label->text(); }
QString readout(AppFixture& f) {
    return f.app->chart().readout().box() ? f.app->chart().readout().box()->text() : QString();
}

// A flight log of 400 seconds from `start_minute` past 20:00 as the recorders
// write it: date, time of day, elapsed seconds, German decimal commas.
std::string flight_csv(int start_minute) {
    std::string csv = "Datum;Uhrzeit;Time_s;Spannung (V);Strom (A)\n";
    for (int i = 0; i < 400; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "28.02.2024;20:%02d:%02d;%d,%03d;12,%03d;%d,%02d\n", start_minute + i / 60, i % 60,
                      i + 60 * start_minute, (i * 37) % 1000, 400 + (i * 7) % 90, 10 + i % 3, (i * 13) % 100);
        csv += row;
    }
    return csv;
}

// The range label, the table and the overview are what the core gives for the
// window's state when each builds its own active view afresh.
void expect_fresh_views(AppFixture& f) {
    const veltaro::ui::VeltaroApp& app = *f.app;
    const veltaro::ui::LoadFlow& load = app.load_flow();
    const veltaro::Translator& tr = app.translator();
    const std::string x = app.controls->x_combo->currentText().toStdString();
    const veltaro::ChartZoom zoom = app.chart().zoom();
    const std::optional<veltaro::ActiveView> view = veltaro::try_active_view(load.data(), load.candidates(), x, &zoom);

    const std::string range = veltaro::refreshed_range_description(load.data(), load.candidates(), x, zoom);
    QCOMPARE(app.chart_tab->active_range_label->text(),
             QString::fromStdString(tr.tr("active_range_prefix", {{"range", veltaro::range_text(tr, range)}})));

    const veltaro::TableSettings settings = app.table().settings();
    const veltaro::TableModel table = view ? veltaro::build_table(*view, settings, app._get_selected_y_cols(), tr)
                                           : veltaro::invalid_range_table(settings, tr);
    QCOMPARE(app.table_tab->table_note_label->text(), QString::fromStdString(table.note));
    const QTreeView* tree = app.table_tab->tree;
    QCOMPARE(shown_rows(tree), int(table.rows.size()));
    QCOMPARE(shown_columns(tree), int(table.headings.size()));
    for (int c = 0; c < shown_columns(tree); ++c) {
        QCOMPARE(heading(tree, c), QString::fromStdString(table.headings[std::size_t(c)]));
        QCOMPARE(tree->columnWidth(c), table.widths[std::size_t(c)]);
        for (int r = 0; r < shown_rows(tree); ++r)
            QCOMPARE(cell(tree, r, c), QString::fromStdString(table.rows[std::size_t(r)][std::size_t(c)]));
    }

    veltaro::OverviewInput in;
    in.file_path = load.path();
    in.data = load.data();
    in.meta = &load.meta();
    in.candidates = &load.candidates();
    in.x_combo_text = x;
    in.selected_y = app._get_selected_y_cols();
    in.visible_curves = app.chart().curves().visible_count();
    in.zoom = zoom;
    in.imported_from_history = load.from_history();
    in.tr = &tr;
    QCOMPARE(app.chart_tab->info_text->toPlainText(), QString::fromStdString(veltaro::info_panel_text(in)));
}

} // namespace

class ZoomReadoutTest : public QObject {
    Q_OBJECT
private slots:
    void another_file_opens_at_its_whole_extent_and_a_reload_keeps_the_zoom() {
        AppFixture f;
        // Both files take the row numbers as their time line: the same X label.
        std::string short_csv = "a;b\n", long_csv = "c;d\n";
        for (int i = 0; i < 5; ++i) short_csv += std::to_string(i) + ";" + std::to_string(i) + "\n";
        for (int i = 0; i < 9; ++i) long_csv += std::to_string(i) + ";" + std::to_string(-i) + "\n";
        f.open(f.write("kurz.csv", short_csv));
        const std::string lang = f.write("lang.csv", long_csv);
        f.open(lang);
        QCOMPARE(plot_of(f)->xAxis->range().upper, 8.0);
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));
        QCOMPARE(overview_lines(f)[17], QString("Zeilen im aktiven Bereich:\t9"));
        QVERIFY2(table_note(f).contains("9 Zeilen im Bereich"), qPrintable(table_note(f)));

        // The same file read again keeps what the user zoomed to.
        plot_of(f)->xAxis->setRange(2.5, 6);
        AppFixture::settle();
        QTest::keyClick(f.app.get(), Qt::Key_F5);
        AppFixture::settle();
        QCOMPARE(plot_of(f)->xAxis->range(), QCPRange(2.5, 6));
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: 2.5 bis 6"));
        // Another file after a zoom opens whole as well.
        f.open(f.write("kurz2.csv", short_csv));
        QCOMPARE(plot_of(f)->xAxis->range().upper, 4.0);
    }

    void a_zoom_narrows_label_overview_and_table() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        QVERIFY2(table_note(f).contains("11 Zeilen im Bereich"), qPrintable(table_note(f)));
        plot_of(f)->xAxis->setRange(2.5, 6);
        AppFixture::settle();
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: 2.5 bis 6"));
        QStringList lines = overview_lines(f);
        QCOMPARE(lines[16], QString("Aktiver Zeitbereich:\t2.5 bis 6"));
        QCOMPARE(lines[17], QString("Zeilen im aktiven Bereich:\t4"));
        QVERIFY2(table_note(f).contains("Bereich: 2.5 bis 6 | 4 Zeilen im Bereich"), qPrintable(table_note(f)));
        QCOMPARE(f.status(), QString("Aktiver Bereich: 2.5 bis 6 | sichtbare Kurven: 2/2"));

        // Beyond the data on both sides is the full range again.
        plot_of(f)->xAxis->setRange(-5, 15);
        AppFixture::settle();
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));
        QCOMPARE(overview_lines(f)[17], QString("Zeilen im aktiven Bereich:\t11"));
    }

    void wheel_steps_and_a_box_zoom_show_what_fresh_views_give() {
        AppFixture f;
        f.open(f.write("flug.csv", flight_csv(0)));
        QCOMPARE(f.app->controls->x_combo->currentText(), QString("[Automatisch] Datum + Zeit"));
        lay_out(f);
        const QRect area = plot_of(f)->axisRect()->rect();
        const QPointF centre = area.center(), left(area.left() + area.width() / 4.0, area.center().y());
        struct Step {
            const char* what;
            QPointF at;
            int delta;
        };
        const Step steps[] = {{"in at the centre", centre, 120}, {"in again", centre, 120},
                              {"in at the left", left, 120},     {"out", centre, -120}};
        for (const Step& step : steps) {
            wheel(f, step.at, step.delta);
            QVERIFY2(f.app->chart_tab->active_range_label->text().contains(" bis "), step.what);
            expect_fresh_views(f);
        }

        // A box drawn with the zoom tool, from the middle height down, where
        // the legend (in a corner) is not: a press on the legend starts no box.
        f.app->chart_tab->toolbar->zoom_action->trigger();
        lay_out(f);
        const QRect now = plot_of(f)->axisRect()->rect();
        const QPoint from(now.left() + now.width() / 3, now.center().y());
        const QPoint to(now.left() + now.width() / 2, now.bottom() - 10);
        QVERIFY(!plot_of(f)->legend->outerRect().contains(from));
        const QCPRange before = plot_of(f)->xAxis->range();
        QTest::mousePress(plot_of(f), Qt::LeftButton, {}, from);
        QTest::mouseMove(plot_of(f), to);
        QTest::mouseRelease(plot_of(f), Qt::LeftButton, {}, to);
        AppFixture::settle();
        QVERIFY(plot_of(f)->xAxis->range().size() < before.size());
        expect_fresh_views(f);

        // Out beyond the data: the full range.
        for (int i = 0; i < 40; ++i) wheel(f, centre, -120);
        QCOMPARE(f.app->chart_tab->active_range_label->text(), QString("Aktiver Bereich: voller Bereich"));
        expect_fresh_views(f);
        // Another file of the same shape, later in the evening, shows its own rows.
        f.open(f.write("flug2.csv", flight_csv(3)));
        wheel(f, centre, 120);
        QVERIFY(f.app->chart_tab->active_range_label->text().contains(" bis "));
        expect_fresh_views(f);
        // Elapsed seconds as the X axis.
        pick_x(f, "Time_s");
        wheel(f, left, 120);
        QVERIFY(f.app->chart_tab->active_range_label->text().contains(" bis "));
        expect_fresh_views(f);
    }

    void a_burst_of_range_changes_refreshes_once() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        int rebuilt = 0;
        QObject::connect(f.app->table_tab->tree->model(), &QAbstractItemModel::modelReset,
                         [&rebuilt] { ++rebuilt; });
        for (int i = 0; i < 100; ++i) plot_of(f)->xAxis->setRange(0.01 * i, 8 - 0.01 * i);
        QCOMPARE(rebuilt, 0);
        AppFixture::settle();
        QCOMPARE(rebuilt, 1);
        // The last position of the burst is the one shown: 0.99 .. 7.01 holds 1..7.
        QVERIFY2(table_note(f).contains("Bereich: 0.99 bis 7.01 | 7 Zeilen im Bereich"), qPrintable(table_note(f)));
        QCOMPARE(f.status(), QString("Aktiver Bereich: 0.99 bis 7.01 | sichtbare Kurven: 2/2"));
    }

    void reset_brings_back_exactly_the_data_extent() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        click_y(f, "c");
        QMenu* menu = open_chart_menu(f);
        choose(f, menu, "c");
        plot_of(f)->xAxis->setRange(3, 4);
        AppFixture::settle();
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.status(), QString("Aktiver Bereich: voller Bereich | sichtbare Kurven: 2/3"));
        QCOMPARE(plot_of(f)->xAxis->range().lower, 0.0);
        QCOMPARE(plot_of(f)->xAxis->range().upper, 10.0);
        QCOMPARE(overview_lines(f)[17], QString("Zeilen im aktiven Bereich:\t11"));

        // Without curves the reset only says so.
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(f.status(), QString("Bereich zurückgesetzt: voller Bereich"));
    }

    void hover_right_after_start_lists_every_visible_curve() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        lay_out(f);
        hover(f, data_to_pixel(f, 4.2, 5));
        QCOMPARE(readout(f), QString("Time_s: 4\na: 4\nb: 8"));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 2);
        QVERIFY(f.app->chart().readout().has_line());
        QCOMPARE(f.app->chart().readout().anchor(), std::string("a"));
        // Out of the plot area (over the axis labels) and out of the widget both clear it.
        hover(f, QPoint(2, 2));
        QCOMPARE(readout(f), QString());
        hover(f, data_to_pixel(f, 7, 5));
        QCOMPARE(readout(f), QString("Time_s: 7\na: 7\nb: 14"));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(plot_of(f), &leave);
        AppFixture::settle();
        QCOMPARE(readout(f), QString());

        // A hidden curve is never listed; the next visible one anchors.
        click_legend(f, "a", false);
        hover(f, data_to_pixel(f, 4.2, 5));
        QCOMPARE(readout(f), QString("Time_s: 4\nb: 8"));
        QCOMPARE(f.app->chart().readout().anchor(), std::string("b"));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 1);
    }

    void the_switches_and_the_click_readout() {
        AppFixture f;
        f.open(f.write("drei.csv", three_curves_csv()));
        lay_out(f);
        // Hover on, click off: a left click does nothing.
        QPoint near_b8 = data_to_pixel(f, 4, 8.2);
        send_mouse(plot_of(f), QEvent::MouseButtonPress, near_b8, Qt::LeftButton);
        send_mouse(plot_of(f), QEvent::MouseButtonRelease, near_b8, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(readout(f), QString());

        struct Flip {
            const char* entry;
            const char* status; // empty: the status line stays
            bool hover, click, all;
        } flips[] = {
            {"Punktwerte per Linksklick anzeigen", "Punktwerte per Linksklick aktiviert (alle sichtbaren Kurven)", false, true, true},
            {"Punktwerte per Linksklick anzeigen", "Punktwerte im Diagramm deaktiviert", false, false, true},
            {"Alle sichtbaren Kurven am Zeitpunkt anzeigen", "", false, false, false},
            {"Punktwerte beim Überfahren anzeigen", "Punktwerte beim Überfahren aktiviert (nur nächste Kurve)", true, false, false},
            {"Punktwerte per Linksklick anzeigen", "Punktwerte per Linksklick aktiviert (nur nächste Kurve)", false, true, false},
        };
        for (const Flip& flip : flips) {
            QString before = f.status();
            QMenu* menu = open_chart_menu(f);
            choose(f, menu, flip.entry);
            QCOMPARE(f.status(), *flip.status ? QString(flip.status) : before);
            QCOMPARE(f.app->chart().readout().on_hover, flip.hover);
            QCOMPARE(f.app->chart().readout().on_click, flip.click);
            QCOMPARE(f.app->chart().readout().all_series, flip.all);
        }

        // Click mode, nearest point: three lines, anchored on the curve clicked.
        lay_out(f);
        left_click_plot(f, data_to_pixel(f, 4, 8.2));
        QCOMPARE(readout(f), QString("b\nTime_s: 4\nWert: 8"));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 1);
        // Motion does not move it in click mode.
        hover(f, data_to_pixel(f, 9, 9));
        QCOMPARE(readout(f), QString("b\nTime_s: 4\nWert: 8"));

        // Hiding another curve keeps it; hiding its anchor removes it.
        QMenu* menu = open_chart_menu(f);
        choose(f, menu, "a");
        QCOMPARE(readout(f), QString("b\nTime_s: 4\nWert: 8"));
        menu = open_chart_menu(f);
        choose(f, menu, "b");
        QCOMPARE(readout(f), QString());
        QCOMPARE(int(f.app->chart().readout().marker_count()), 0);
        QVERIFY(!f.app->chart().readout().has_line());
        // Nothing visible: a click finds nothing.
        left_click_plot(f, data_to_pixel(f, 4, 8.2));
        QCOMPARE(readout(f), QString());
    }

    void a_pointer_move_draws_the_readout_alone() {
        AppFixture f;
        open_three_curves(f);
        // The first readout makes its items; from then on the curves stay as drawn.
        hover(f, data_to_pixel(f, 4.2, 5));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(plot_of(f), &leave);
        AppFixture::settle();
        const QImage without = picture(f);
        int full_drawings = 0;
        QObject::connect(plot_of(f), &QCustomPlot::beforeReplot, [&full_drawings] { ++full_drawings; });
        QImage last = picture(f);
        for (double x : {7.0, 2.4, 9.0}) {
            hover(f, data_to_pixel(f, x, 5));
            QCOMPARE(readout(f), QString("Time_s: %1\na: %1\nb: %2").arg(std::lround(x)).arg(2 * std::lround(x)));
            const QImage now = picture(f);
            QVERIFY2(now != last, qPrintable(QString("at %1").arg(x)));
            last = now;
        }
        QCOMPARE(full_drawings, 0);
        // What the moves painted is what a whole drawing paints.
        lay_out(f);
        QCOMPARE(picture(f), last);
        QApplication::sendEvent(plot_of(f), &leave);
        AppFixture::settle();
        QCOMPARE(picture(f), without);
    }

    void a_readout_after_redraws_a_cleared_chart_and_a_language_switch_looks_like_a_first_one() {
        // c on the right axis and the English window.
        auto right_axis_in_english = [](AppFixture& f) {
            QMenu* menu = open_chart_menu(f);
            QAction* right = menu_entry(menu, "Rechte Achse");
            QVERIFY(right && right->menu());
            menu_entry(right->menu(), "c")->trigger();
            menu->hide();
            AppFixture::settle();
            QTest::mouseClick(f.app->top_bar->language_buttons.at("en"), Qt::LeftButton);
            AppFixture::settle();
            lay_out(f);
        };
        AppFixture fresh;
        open_three_curves(fresh);
        click_y(fresh, "c");
        right_axis_in_english(fresh);
        click_legend(fresh, "c", false);
        hover(fresh, data_to_pixel(fresh, 6.1, 5));
        QCOMPARE(readout(fresh), QString("Time_s: 6\na: 6\nb: 12"));

        AppFixture f;
        open_three_curves(f);
        for (double x : {4.2, 8.0}) hover(f, data_to_pixel(f, x, 5));
        // A redraw with a third curve, a hidden anchor, and a chart without curves.
        click_y(f, "c");
        hover(f, data_to_pixel(f, 3.0, 5));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 3);
        click_legend(f, "a", false);
        hover(f, data_to_pixel(f, 5.0, 5));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 2);
        click_legend(f, "a", false);
        QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
        AppFixture::settle();
        lay_out(f);
        hover(f, plot_of(f)->axisRect()->rect().center());
        QVERIFY(!f.app->chart().readout().shown());
        for (const char* name : {"a", "b", "c"}) click_y(f, name);
        right_axis_in_english(f);
        // From three markers straight to two: the third one goes.
        hover(f, data_to_pixel(f, 6.1, 5));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 3);
        click_legend(f, "c", false);
        hover(f, data_to_pixel(f, 6.1, 5));
        QCOMPARE(readout(f), readout(fresh));
        QCOMPARE(int(f.app->chart().readout().marker_count()), 2);
        QCOMPARE(picture(f), picture(fresh));
    }

    void after_a_saved_picture_the_readout_is_drawn_where_the_window_draws_it() {
        AppFixture f;
        open_three_curves(f);
        const QPoint at_7 = data_to_pixel(f, 7, 5);
        hover(f, at_7);
        const QString text_at_7 = readout(f);
        hover(f, data_to_pixel(f, 4.2, 5));
        // The picture is laid out at a size of its own, not the window's.
        f.dialogs->save_answers.push_back(QString::fromStdString((f.dir.path() / "bild.png").string()));
        f.app->chart_tab->toolbar->save_action->trigger();
        AppFixture::settle();
        QVERIFY(std::filesystem::exists(f.dir.path() / "bild.png"));
        hover(f, at_7);
        QVERIFY(f.app->chart().readout().shown());
        // The pointer is looked up on the window's layout too.
        QCOMPARE(readout(f), text_at_7);
        const QImage shown = picture(f);
        lay_out(f);
        QCOMPARE(shown, picture(f));
    }
};

QTEST_MAIN(ZoomReadoutTest)
#include "ZoomReadoutTest.moc"
