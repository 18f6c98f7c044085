// Events on the chart through the real window: a log's events drawn at their
// times, switched in the chart menu, named by the readout, long texts elided
// with a tooltip, and a CSV text column chosen as events in the Y list's menu.
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include "support/FlightLog.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/EventMarkers.h"
#include "ui/chart/ReadoutBoxItem.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

const QString LONG_TEXT = "Flugphase Landung eingeleitet mit Klappen und Fahrwerk ausgefahren";

// 60 rows a tenth of a second apart; events at 0.5 s, 2.0 s and 4.0 s.
std::string eventful_log() {
    return flight_log_with_events(60, {{5, "Motor an"}, {20, "Gas"}, {40, LONG_TEXT.toStdString()}});
}

const veltaro::ui::EventMarkers& markers(AppFixture& f) { return f.app->chart().event_markers(); }

QStringList event_texts(AppFixture& f) {
    QStringList out;
    for (const veltaro::ChartEvent& e : markers(f).events()) out << QString::fromStdString(e.text);
    return out;
}

QString readout(AppFixture& f) {
    return f.app->chart().readout().box() ? f.app->chart().readout().box()->text() : QString();
}

// The pixel column of the event line at plot X `x` in `pane` (the top one unless told).
int event_pixel(AppFixture& f, double x, QCustomPlot* pane = nullptr) {
    return int(std::round((pane ? pane : plot_of(f))->xAxis->coordToPixel(x)));
}

// How many pixels of a column of the plot area of `pane` have the event lines' colour.
int line_pixels(AppFixture& f, int column, QCustomPlot* pane = nullptr) {
    if (!pane) pane = plot_of(f);
    pane->replot(QCustomPlot::rpImmediateRefresh);
    const QImage shot = pane->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QRect area = pane->axisRect()->rect();
    int count = 0;
    for (int y = area.top() + 30; y < area.bottom(); ++y) {
        const QColor c = shot.pixelColor(int(column * ratio), int(y * ratio));
        // The line's slate over white.
        count += std::abs(c.red() - 132) <= 14 && std::abs(c.green() - 132) <= 14 && std::abs(c.blue() - 158) <= 14;
    }
    return count;
}

// The entries of the Y list menu's event column choice, opened on the entry `on`.
QMenu* event_column_menu(AppFixture& f, const QString& on) {
    click_y(f, on, Qt::RightButton);
    QMenu* menu = f.app->controls->y_context_menu;
    QAction* entry = menu_entry(menu, "Ereignisspalte");
    menu->hide();
    return entry ? entry->menu() : nullptr;
}

QStringList entry_texts(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) out << a->text() + (a->isChecked() ? " *" : "");
    return out;
}

} // namespace

class ChartEventsTest : public QObject {
    Q_OBJECT
private slots:
    void a_logs_events_are_drawn_at_their_times_and_switched_in_the_menu() {
        AppFixture f;
        QTest::qWait(300);  // the chart pane takes its place a moment after the window shows
        f.open(f.write("flug.log", eventful_log()));
        QCOMPARE(f.app->chart().event_column(), std::string("Event"));
        QCOMPARE(event_texts(f), QStringList({"Motor an", "Gas", LONG_TEXT}));
        lay_out(f);
        QCOMPARE(markers(f).drawn_lines(), 3);
        const int motor = event_pixel(f, 0.5);
        QVERIFY2(line_pixels(f, motor) > 60, qPrintable(QString::number(line_pixels(f, motor))));

        // The texts stand at their lines; the long one is elided and its
        // tooltip is the whole text.
        const auto& labels = markers(f).drawn_labels();
        QCOMPARE(int(labels.size()), 3);
        QCOMPARE(labels[0].shown, QString("Motor an"));
        QVERIFY(std::abs(labels[0].box.left() - motor) < 6);
        QVERIFY2(labels[2].shown != LONG_TEXT && labels[2].shown.endsWith(QChar(0x2026)), qPrintable(labels[2].shown));
        for (const auto& [at, tip] : {std::pair(labels[2].box.center(), LONG_TEXT), std::pair(labels[0].box.center(), QString())}) {
            QHelpEvent help(QEvent::ToolTip, at.toPoint(), plot_of(f)->mapToGlobal(at.toPoint()));
            QApplication::sendEvent(plot_of(f), &help);
            // A tooltip leaves after a short delay.
            QTRY_COMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        }

        // The lines and texts lie under every curve, over the grid: they hide no curve.
        {
            QCustomPlot* plot = plot_of(f);
            const int events_layer = markers(f).layer()->index();
            for (int i = 0; i < plot->plottableCount(); ++i) QVERIFY(events_layer < plot->plottable(i)->layer()->index());
            QVERIFY(events_layer > plot->xAxis->grid()->layer()->index());
        }

        // The chart menu switches them off and on.
        QAction* entry = menu_entry(open_chart_menu(f), "Ereignisse anzeigen");
        QVERIFY(entry && entry->isChecked());
        choose(f, f.app->chart_tab->plot_context_menu, "Ereignisse anzeigen");
        QVERIFY(!f.app->chart().events_shown());
        QCOMPARE(line_pixels(f, motor), 0);
        QVERIFY(!menu_entry(open_chart_menu(f), "Ereignisse anzeigen")->isChecked());
        choose(f, f.app->chart_tab->plot_context_menu, "Ereignisse anzeigen");
        QVERIFY(line_pixels(f, motor) > 60);

        // A zoom keeps them at their times; the one outside is not drawn.
        plot_of(f)->xAxis->setRange(0.0, 3.0);
        AppFixture::settle();
        lay_out(f);
        QCOMPARE(markers(f).drawn_lines(), 2);
        QVERIFY(line_pixels(f, event_pixel(f, 2.0)) > 60);

        // Another file starts with its own: a CSV has none, and no menu entry.
        f.open(f.write("plain.csv", "Time_s;a;Notiz\n0;1;x\n1;2;y\n"));
        QCOMPARE(f.app->chart().event_column(), std::string());
        QVERIFY(markers(f).events().empty());
        QVERIFY(!menu_entry(open_chart_menu(f), "Ereignisse anzeigen"));
        f.app->chart_tab->plot_context_menu->hide();
    }

    void every_pane_draws_the_events() {
        AppFixture f;
        f.open(f.write("flug.log", eventful_log()));
        f.app->chart().move_to_pane("Rx | Q (%)", 1);
        AppFixture::settle();
        const std::vector<veltaro::ui::ChartPlot*> panes = f.app->chart().pane_plots();
        QCOMPARE(int(panes.size()), 2);
        for (std::size_t k = 0; k < panes.size(); ++k) {
            QCustomPlot* pane = panes[k];
            const int motor = event_pixel(f, 0.5, pane);
            QVERIFY2(line_pixels(f, motor, pane) > 40, qPrintable(QString("pane %1").arg(k + 1)));
            const auto& labels = f.app->chart().event_markers(k).drawn_labels();
            QCOMPARE(int(labels.size()), 3);
            QCOMPARE(labels[0].shown, QString("Motor an"));
            // The long text's tooltip in this pane too.
            const QPoint at = labels[2].box.center().toPoint();
            QHelpEvent help(QEvent::ToolTip, at, pane->mapToGlobal(at));
            QApplication::sendEvent(pane, &help);
            QTRY_COMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), LONG_TEXT);
            QToolTip::hideText();
        }
        // The chart menu's switch takes them off every pane.
        f.app->chart().set_events_shown(false);
        AppFixture::settle();
        for (QCustomPlot* pane : panes) QCOMPARE(line_pixels(f, event_pixel(f, 0.5, pane), pane), 0);
    }

    void the_readout_names_the_event_nearest_the_pointer() {
        AppFixture f;
        QTest::qWait(300);
        f.open(f.write("flug.log", eventful_log()));
        lay_out(f);
        const int y = plot_of(f)->axisRect()->rect().center().y();
        struct Case {
            const char* what;
            int dx;  // pixels right of the line at 0.5 s
            bool named;
        } cases[] = {{"on the line", 0, true}, {"a few pixels beside it", -5, true}, {"far from it", 40, false}};
        for (const Case& c : cases) {
            hover(f, QPoint(event_pixel(f, 0.5) + c.dx, y));
            QVERIFY2(!readout(f).isEmpty(), c.what);
            QVERIFY2(readout(f).endsWith("\nEreignis: Motor an") == c.named, qPrintable(readout(f)));
        }
        f.app->_set_language("en");
        AppFixture::settle();
        hover(f, QPoint(event_pixel(f, 2.0), y));
        QVERIFY2(readout(f).endsWith("\nEvent: Gas"), qPrintable(readout(f)));
        // Switched off, they are not named either.
        f.app->chart().set_events_shown(false);
        hover(f, QPoint(event_pixel(f, 2.0) + 1, y));
        QVERIFY2(!readout(f).contains("Gas"), qPrintable(readout(f)));
    }

    void a_csv_text_column_becomes_the_event_column_from_the_y_list_menu() {
        AppFixture f;
        QTest::qWait(300);
        std::string csv = "Time_s;a;b;Notiz\n";
        for (int i = 0; i <= 20; ++i)
            csv += std::to_string(i) + ";" + std::to_string(i % 5) + ";" + std::to_string(i % 3) + ";" +
                   (i == 4 ? "Start" : i == 15 ? "Ende" : "") + "\n";
        f.open(f.write("notizen.csv", csv));
        QVERIFY(markers(f).events().empty());
        const QStringList drawn = graph_names(f);

        // The menu offers the text columns, shown in the list or not.
        QVERIFY(f.app->controls->numeric_only_check->isChecked());
        QMenu* choice = event_column_menu(f, "a");
        QVERIFY(choice && choice->isEnabled());
        QCOMPARE(entry_texts(choice), QStringList({"Keine *", "Notiz"}));
        choose(f, choice, "Notiz");
        QCOMPARE(f.app->chart().event_column(), std::string("Notiz"));
        QCOMPARE(event_texts(f), QStringList({"Start", "Ende"}));
        QCOMPARE(markers(f).events()[1].x, 15.0);
        QCOMPARE(graph_names(f), drawn);
        lay_out(f);
        QVERIFY(line_pixels(f, event_pixel(f, 4.0)) > 60);
        QVERIFY(menu_entry(open_chart_menu(f), "Ereignisse anzeigen")->isChecked());
        f.app->chart_tab->plot_context_menu->hide();

        // A reload keeps the choice; "None" gives it up.
        QTest::keyClick(f.app.get(), Qt::Key_F5);
        AppFixture::settle();
        QCOMPARE(event_texts(f), QStringList({"Start", "Ende"}));
        choice = event_column_menu(f, "a");
        QCOMPARE(entry_texts(choice), QStringList({"Keine", "Notiz *"}));
        choose(f, choice, "Keine");
        QCOMPARE(f.app->chart().event_column(), std::string());
        QVERIFY(markers(f).events().empty());

        // In English, and a file without text columns has nothing to choose.
        f.app->_set_language("en");
        AppFixture::settle();
        QCOMPARE(menu_entry(f.app->controls->y_context_menu, "Event column")->menu()->actions().first()->text(), QString("None"));
        f.open(f.write("zahlen.csv", "Time_s;a\n0;1\n1;2\n"));
        click_y(f, "a", Qt::RightButton);
        QVERIFY(!menu_entry(f.app->controls->y_context_menu, "Event column")->menu()->isEnabled());
        f.app->controls->y_context_menu->hide();
    }
};

QTEST_MAIN(ChartEventsTest)
#include "ChartEventsTest.moc"
