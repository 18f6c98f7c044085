// Following a file that grows, through the real window: the toolbar's switch,
// a file appended to, cut short and given rows of another kind by the test as
// a logger would, and the chart, the data and the history seen after each.
#include <QToolBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/history/DataRepository.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PlottedPoints.h"
#include "support/TempDir.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro;
using namespace veltaro::test;

namespace {

std::size_t rows_of(AppFixture& f) { return f.app->load_flow().file_data()->row_count(); }

// The points the first curve draws.
int curve_points(AppFixture& f) {
    QCPAbstractPlottable* curve = plot_of(f)->plottable(0);
    return curve ? int(ui::PlottedPoints(*curve).size()) : -1;
}

// Clicks the chart toolbar's "Datei verfolgen" and lets the first read end.
void click_follow(AppFixture& f) {
    QWidget* button = f.app->chart_tab->toolbar->widgetForAction(f.app->follow_action());
    QVERIFY(button);
    QCOMPARE(f.app->follow_action()->text(), QString("Datei verfolgen"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !f.app->busy(); }, 10'000));
    AppFixture::settle();
}

} // namespace

class FollowFileTest : public QObject {
    Q_OBJECT
private slots:
    void appended_rows_are_shown_and_a_cut_file_is_read_again() {
        AppFixture f;
        const std::string path = f.write("logger.csv", "t,u,v\n0,1.5,10\n1,2.5,11\n");
        f.open(path);
        click_follow(f);
        QVERIFY(f.app->follow_action()->isChecked());
        QCOMPARE(rows_of(f), std::size_t(2));

        // Appended records: rows and points, within a second; the chart shows the new end.
        append_bytes(path, "2,3.5,12\n3,4.5,13\n");
        QTRY_COMPARE_WITH_TIMEOUT(rows_of(f), std::size_t(4), 1500);
        QCOMPARE(curve_points(f), 4);
        QCOMPARE(plot_of(f)->xAxis->range().upper >= 3.0, true);
        QCOMPARE(f.app->load_flow().file_data()->find("u")->number_at(3), 4.5);

        // A zoom that does not show the end is kept.
        const QCPRange zoomed(0.5, 1.5);
        plot_of(f)->xAxis->setRange(zoomed);
        AppFixture::settle();
        append_bytes(path, "4,5.5,14\n");
        QTRY_COMPARE_WITH_TIMEOUT(rows_of(f), std::size_t(5), 1500);
        QCOMPARE(plot_of(f)->xAxis->range(), zoomed);

        // Cut short and written anew: read again whole.
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "t,u,v\n7,0.5,1\n";
        }
        QTRY_COMPARE_WITH_TIMEOUT(rows_of(f), std::size_t(1), 3000);
        QCOMPARE(f.app->load_flow().file_data()->find("t")->number_at(0), 7.0);
        // That read's curves come with their first drawing, as an open's do.
        auto* graph = dynamic_cast<ui::CurveGraph*>(plot_of(f)->plottable(0));
        QVERIFY(graph && graph->curve_data().first_drawing);

        // Rows that make a column text: a whole read says so.
        append_bytes(path, "8,n/a,2\n");
        QTRY_COMPARE_WITH_TIMEOUT(rows_of(f), std::size_t(2), 3000);
        QCOMPARE(f.app->load_flow().file_data()->find("u")->kind(), Kind::Text);

        // The history holds the file as it was opened, once.
        DataRepository repo(f.db_path(), f.app->translator());
        QCOMPARE(repo.recent_imports().size(), std::size_t(1));

        // Off: the file is no longer looked at.
        click_follow(f);
        QVERIFY(!f.app->follow_action()->isChecked());
        append_bytes(path, "9,1,3\n");
        QTest::qWait(800);
        QCOMPARE(rows_of(f), std::size_t(2));
    }

    void a_log_shows_its_complete_lines_only() {
        AppFixture f;
        const std::string path = f.write("flug.log", "# Flug\n000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n"
                                                     "000020001;4200434692;1;1;2;512\n000020101;4200434692;1;1;2;510\n");
        f.open(path);
        click_follow(f);
        QCOMPARE(rows_of(f), std::size_t(2));
        const auto volts = [&](std::size_t row) { return f.app->load_flow().file_data()->find("Rx | U Rx (V)")->number_at(row); };

        // The logger is in the middle of a line: its value is not all there yet.
        append_bytes(path, "000020201;4200434692;1;1;2;5");
        QTest::qWait(1200);
        QCOMPARE(rows_of(f), std::size_t(2));
        append_bytes(path, "07\n000020301;4200434692;1;1;2;506\n");
        QTRY_COMPARE_WITH_TIMEOUT(rows_of(f), std::size_t(4), 1500);
        QCOMPARE(volts(2), 5.07);
        QCOMPARE(volts(3), 5.06);
        QCOMPARE(curve_points(f), 4);
    }
};

QTEST_MAIN(FollowFileTest)
#include "FollowFileTest.moc"
