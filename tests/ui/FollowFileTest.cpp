// Following a file that grows, through the real window: the toolbar's switch,
// a file appended to, cut short and given rows of another kind by the test as
// a logger would, and the chart, the data and the history seen after each.
#include <QToolBar>
#include <QTest>
#include <filesystem>
#include <algorithm>
#include <cstring>
#include <fstream>

#include "core/history/DataRepository.h"
#include "ui/chart/CurveGraph.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PlottedPoints.h"
#include "support/DatasetDifference.h"
#include "support/TempDir.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/TableProbe.h"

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

// What the window shows of its data: every curve's numbers and value range,
// the X range, every table cell and the overview.
struct Shown {
    std::vector<std::vector<double>> keys, values;
    std::vector<QCPRange> value_ranges;
    QCPRange x_range;
    QStringList table, overview;
};

Shown shown(AppFixture& f) {
    Shown s;
    for (const ui::DrawnCurve& c : f.app->chart().curves()) {
        const auto* graph = dynamic_cast<const ui::CurveGraph*>(c.plottable);
        if (!graph) continue;
        s.keys.push_back(graph->curve_data().keys.to_vector());
        s.values.push_back(graph->curve_data().values.to_vector());
        s.value_ranges.push_back(graph->curve_data().value_extent);
    }
    s.x_range = plot_of(f)->xAxis->range();
    const QTreeView* tree = f.app->table_tab->tree;
    for (int r = 0; r < shown_rows(tree); ++r)
        for (int c = 0; c < shown_columns(tree); ++c) s.table << cell(tree, r, c);
    s.overview = overview_lines(f);
    return s;
}

// Whether two lists of numbers hold the same bits (not-a-number too).
bool same_bits(const std::vector<std::vector<double>>& a, const std::vector<std::vector<double>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(double)) != 0)
            return false;
    return true;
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

    void grown_rows_show_what_a_fresh_open_of_the_file_shows() {
        // Curves of floating-point and whole numbers with gaps over a time
        // line, followed over appends that extend their ranges both ways.
        AppFixture f;
        const std::string path = f.write("grows.csv", "Time_s,U,n,note\n0.0,1.5,3,a\n0.5,,4,b\n1.0,2.5,2,\n");
        f.open(path);
        QCOMPARE(graph_names(f), QStringList({"U", "n"}));
        click_follow(f);
        const char* appends[] = {"1.5,9.5,7,c\n2.0,,1,d\n", "2.5,-4.0,9,e\n", "3.0,0.5,0,f\n3.5,1.0,-2,\n4.0,,5,g\n",
                                 "4.5,3.0,8,h\n5.0,-1.5,4,i\n"};
        std::size_t rows = 3;
        // Where the whole numbers' curve and the X keep their values, after each showing.
        std::vector<std::pair<const double*, const double*>> storage;
        for (const char* bytes : appends) {
            append_bytes(path, bytes);
            rows += std::size_t(std::count(bytes, bytes + std::strlen(bytes), '\n'));
            QTRY_COMPARE_WITH_TIMEOUT(rows_of(f), rows, 3000);
            AppFixture::settle();
            const auto* graph = dynamic_cast<const ui::CurveGraph*>(f.app->chart().curves().find("n")->plottable);
            QVERIFY(graph);
            storage.emplace_back(graph->curve_data().values.data(), graph->curve_data().keys.data());
        }
        QCOMPARE(f.app->chart().curves().size(), std::size_t(2));
        const Shown followed = shown(f);

        AppFixture fresh;
        fresh.open(path);
        const std::optional<std::string> difference =
            test::first_difference(*f.app->load_flow().file_data(), *fresh.app->load_flow().file_data());
        QVERIFY2(!difference, difference ? difference->c_str() : "");
        const Shown whole = shown(fresh);
        QVERIFY(same_bits(followed.keys, whole.keys));
        QVERIFY(same_bits(followed.values, whole.values));
        QCOMPARE(followed.value_ranges, whole.value_ranges);
        QCOMPARE(followed.x_range, whole.x_range);
        QCOMPARE(followed.table, whole.table);
        QCOMPARE(followed.overview, whole.overview);
        // Storage read whole has no room: each part is copied once with room
        // to grow (the rows, then the X, then the curve's values), after
        // which the later rows are written behind what the drawing before held.
        QCOMPARE(storage[3], storage[2]);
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
