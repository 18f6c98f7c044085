// The XY view through the real window: its action in the chart's menu, the
// view beside the time panes following their zoom, the pointer's row marked
// in the other view both ways, equal scales, a language switch, and a track
// drawn as all its points. Off, the chart is the plain chart it was.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <cmath>

#include "ui/chart/ChartPlot.h"
#include "ui/chart/ColourTrack.h"
#include "ui/chart/RowOrderCurve.h"
#include "ui/chart/XYViewPanel.h"
#include "ui/support/AllPointDrawing.h"
#include "ui/support/ChartDriver.h"
#include "ui/support/WholeControls.h"

using namespace veltaro::test;

namespace {

constexpr int ROWS = 20000;

// A flight's GPS track: rounds of a noisy loop drifting east, its height
// climbing and falling, and the speed.
std::string track_csv() {
    std::string csv = "Time_s;Lon;Lat;Hoehe;Speed\n";
    char line[160];
    for (int i = 0; i < ROWS; ++i) {
        const double turn = i / 2500.0 * 2 * M_PI;
        const double wobble = std::sin(i * 0.37) * 0.00004 + std::cos(i * 0.91) * 0.00003;
        const double lon = 11.5 + 0.004 * std::cos(turn) + i * 2e-8 + wobble;
        const double lat = 48.1 + 0.0027 * std::sin(turn) + wobble;
        const double height = 120 + 80 * std::sin(i / 3000.0) + 5 * std::sin(i * 0.05);
        std::snprintf(line, sizeof line, "%.2f;%.7f;%.7f;%.2f;%.2f\n", i * 0.1, lon, lat, height,
                      20 + 5 * std::cos(turn));
        csv += line;
    }
    return csv;
}

veltaro::ui::XYViewPanel* xy(AppFixture& f) { return f.app->xy_view; }

// Switches the XY view through the chart's menu.
void switch_xy_view(AppFixture& f) {
    QMenu* menu = open_chart_menu(f);
    choose(f, menu, QString::fromStdString(f.app->tr("xy_view")));
}

void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    AppFixture::settle();
}

QImage painted(QCustomPlot* plot) {
    AppFixture::settle();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    return plot->grab().toImage();
}

// The XY plot's picture against that of every point, without antialiasing
// (a pixel column of many points blends its strokes otherwise).
int differing_from_all_points(QCustomPlot* plot) {
    const QImage drawn = without_antialiasing(plot, [&] { return painted(plot); });
    const QImage all = with_plain_curves(plot, [&] { return without_antialiasing(plot, [&] { return painted(plot); }); });
    return drawn.isNull() ? -1 : differing_pixels(drawn, all);
}

// The pixel of row entry `k` of the XY plan.
QPoint xy_pixel(AppFixture& f, std::size_t k) {
    QCustomPlot* p = xy(f)->plot();
    return QPoint(int(std::lround(p->xAxis->coordToPixel(xy(f)->plan()->x[k]))),
                  int(std::lround(p->yAxis->coordToPixel(xy(f)->plan()->y[k]))));
}

// Opens the track, Hoehe drawn in the time pane, and switches the XY view on.
void open_track(AppFixture& f) {
    f.open(f.write("flug.csv", track_csv()));
    for (const char* name : {"Lon", "Lat", "Speed"})
        if (selected_y(f).contains(name)) click_y(f, name);
    if (!selected_y(f).contains("Hoehe")) click_y(f, "Hoehe");
    QCOMPARE(selected_y(f), QStringList({"Hoehe"}));
    switch_xy_view(f);
}

} // namespace

class XYViewTest : public QObject {
    Q_OBJECT
private slots:
    void the_view_shows_beside_the_panes_and_follows_their_zoom() {
        AppFixture f;
        open_track(f);
        QVERIFY(xy(f)->isVisible());
        QVERIFY(xy(f)->toggle_action()->isChecked());
        QCOMPARE(xy(f)->parentWidget(), f.app->chart_tab->view_split);
        // Beside the time panes, at their height.
        QVERIFY(xy(f)->geometry().left() >= f.app->chart_tab->pane_split->geometry().right());
        // The time line is drawn by the panes already: X and Y start at the next two columns.
        QCOMPARE(xy(f)->x_combo->currentText(), QString("Lon"));
        QCOMPARE(xy(f)->y_combo->currentText(), QString("Lat"));
        QCOMPARE(xy(f)->colour_combo->currentIndex(), 0);
        QCOMPARE(xy(f)->plan()->rows.size(), std::size_t(ROWS));
        QCOMPARE(xy(f)->plot()->xAxis->label(), QString("Lon"));

        // Zoomed in time, the view shows the rows the time pane shows.
        wheel(f, plot_centre(f), 120, 5);
        const veltaro::XLimits shown{plot_of(f)->xAxis->range().lower, plot_of(f)->xAxis->range().upper};
        const std::vector<std::size_t>& rows = xy(f)->plan()->rows;
        QVERIFY(rows.size() < std::size_t(ROWS) / 2 && !rows.empty());
        QVERIFY(rows.front() * 0.1 >= shown.left - 0.1 && rows.front() * 0.1 <= shown.left + 0.1);
        QVERIFY(rows.back() * 0.1 <= shown.right + 0.1 && rows.back() * 0.1 >= shown.right - 0.1);
        QCOMPARE(rows.size(), f.app->_get_active_view(true)->rows.size());
        QTest::mouseClick(f.app->chart_tab->reset_range_button, Qt::LeftButton);
        AppFixture::settle();
        QCOMPARE(xy(f)->plan()->rows.size(), std::size_t(ROWS));

        // Off again, through the same menu entry.
        switch_xy_view(f);
        QVERIFY(!xy(f)->isVisible());
    }

    void off_the_chart_is_the_plain_chart() {
        AppFixture f;
        f.open(f.write("flug.csv", track_csv()));
        const QRect plot_before = plot_of(f)->geometry();
        const QImage before = painted(plot_of(f));
        switch_xy_view(f);
        QVERIFY(plot_of(f)->width() < plot_before.width());
        switch_xy_view(f);
        QCOMPARE(plot_of(f)->geometry(), plot_before);
        QCOMPARE(differing_pixels(painted(plot_of(f)), before), 0);
    }

    void the_pointer_marks_its_row_in_the_other_view() {
        AppFixture f;
        open_track(f);
        pick(xy(f)->x_combo, "Lon");
        pick(xy(f)->y_combo, "Lat");
        lay_out(f);
        xy(f)->plot()->replot(QCustomPlot::rpImmediateRefresh);

        // Over the time pane: the readout's row is marked on the track.
        const QRect area = plot_of(f)->axisRect()->rect();
        hover(f, QPoint(area.left() + area.width() / 3, area.center().y()));
        const veltaro::ui::PointReadout& readout = f.app->chart().readout();
        QVERIFY(readout.shown());
        QVERIFY(xy(f)->marked_row());
        const std::size_t row = *xy(f)->marked_row();
        const double readout_x = plot_of(f)->xAxis->pixelToCoord(area.left() + area.width() / 3);
        QVERIFY(std::abs(f.app->chart().shared_x()[row] - readout_x) < 0.2);
        // The pointer leaves the time pane: the mark goes.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(plot_of(f), &leave);
        AppFixture::settle();
        QVERIFY(!xy(f)->marked_row());
        QVERIFY(!readout.shown());

        // Over the track: the time pane's readout goes to that row's time.
        const std::size_t k = 7000;
        send_mouse(xy(f)->plot(), QEvent::MouseMove, xy_pixel(f, k));
        AppFixture::settle();
        QVERIFY(xy(f)->marked_row());
        const std::size_t hovered = *xy(f)->marked_row();
        // The loop passes its spots again: the row found is one at that pixel.
        QVERIFY((xy_pixel(f, hovered) - xy_pixel(f, k)).manhattanLength() <= 2);
        QVERIFY(readout.shown());
        QVERIFY(readout.box());
        QVERIFY2(readout.box()->text().startsWith("Time_s: " + QString::number(double(hovered) * 0.1) + "\n"),
                 qPrintable(readout.box()->text()));
        QEvent leave_xy(QEvent::Leave);
        QApplication::sendEvent(xy(f)->plot(), &leave_xy);
        AppFixture::settle();
        QVERIFY(!xy(f)->marked_row());
        QVERIFY(!readout.shown());
    }

    void the_track_is_drawn_as_all_its_points_in_one_colour_and_coloured() {
        AppFixture f;
        open_track(f);
        pick(xy(f)->x_combo, "Lon");
        pick(xy(f)->y_combo, "Lat");
        QCustomPlot* p = xy(f)->plot();
        QCOMPARE(p->plottableCount(), 1);
        QVERIFY(dynamic_cast<veltaro::ui::RowOrderCurve*>(p->plottable(0)));
        QCOMPARE(differing_from_all_points(p), 0);

        // Coloured by the height: a colour scale beside the plot and one track,
        // every point of it painted, the latest row on top in the colour the
        // scale gives its value.
        pick(xy(f)->colour_combo, "Hoehe");
        QCOMPARE(p->plottableCount(), 1);
        QVERIFY(dynamic_cast<veltaro::ui::ColourTrack*>(p->plottable(0)));
        QVERIFY(p->plotLayout()->hasElement(1, 1));
        auto* scale = qobject_cast<QCPColorScale*>(p->plotLayout()->element(1, 1));
        QVERIFY(scale);
        QCOMPARE(scale->label(), QString("Hoehe"));
        auto coloured_as_scaled = [&](const char* when) {
            const QImage picture = painted(p);
            const veltaro::XYPlan& plan = *xy(f)->plan();
            const QRect area = p->axisRect()->rect();
            const std::size_t n = plan.x.size();
            int painted_points = 0, points = 0;
            // The pixel a point falls into (an aliased line's), not the nearest pixel corner.
            auto pixel_of = [&](std::size_t k) {
                return QPoint(int(std::floor(p->xAxis->coordToPixel(plan.x[k]))),
                              int(std::floor(p->yAxis->coordToPixel(plan.y[k]))));
            };
            // The axes' ticks lie over the track along the area's edges.
            const QRect inner = area.adjusted(6, 6, -6, -6);
            for (std::size_t k = 0; k < n; k += 7) {
                const QPoint at = pixel_of(k);
                if (!inner.contains(at)) continue;
                ++points;
                const QColor c = picture.pixelColor(at);
                // Jet colours are saturated; the background and the grid are grey.
                if (c.saturation() > 100) ++painted_points;
            }
            QVERIFY2(points > 20 && painted_points == points,
                     qPrintable(QString("%1: %2 of %3").arg(when).arg(painted_points).arg(points)));
            const QPoint last = pixel_of(n - 1);
            if (!area.contains(last)) return;
            // Each drawing makes its own colour scale.
            auto* now = qobject_cast<QCPColorScale*>(p->plotLayout()->element(1, 1));
            QVERIFY2(now, when);
            const QColor want = now->gradient().color(plan.colour[n - 2], now->dataRange());
            const QColor got = picture.pixelColor(last);
            const int off = std::max({std::abs(got.red() - want.red()), std::abs(got.green() - want.green()),
                                      std::abs(got.blue() - want.blue())});
            QVERIFY2(off <= 8, qPrintable(QString("%1: %2 for %3").arg(when, got.name(), want.name())));
        };
        coloured_as_scaled("whole");
        // Zoomed in time and in the view itself.
        wheel(f, plot_centre(f), 120, 3);
        coloured_as_scaled("zoomed in time");
        wheel_on(p, xy_pixel(f, xy(f)->plan()->x.size() / 2), 120, 6);
        coloured_as_scaled("zoomed in the view");
        // "none" takes the colours away.
        pick(xy(f)->colour_combo, QString::fromStdString(f.app->tr("xy_no_colour")));
        QCOMPARE(p->plottableCount(), 1);
        QVERIFY(!p->plotLayout()->hasElement(1, 1));
    }

    void equal_scales_show_both_axes_at_the_same_units_per_pixel() {
        AppFixture f;
        open_track(f);
        pick(xy(f)->x_combo, "Lon");
        pick(xy(f)->y_combo, "Lat");
        QCustomPlot* p = xy(f)->plot();
        auto ratio = [p] {
            p->replot(QCustomPlot::rpImmediateRefresh);
            const QRect area = p->axisRect()->rect();
            return (p->xAxis->range().size() / area.width()) / (p->yAxis->range().size() / area.height());
        };
        QVERIFY(std::abs(ratio() - 1) > 0.05);
        QTest::mouseClick(xy(f)->equal_scales_box, Qt::LeftButton);
        AppFixture::settle();
        QVERIFY(xy(f)->choice()->equal_scales);
        QVERIFY2(std::abs(ratio() - 1) < 0.01, qPrintable(QString::number(ratio())));
        // The whole track stays in view.
        const veltaro::XYPlan& plan = *xy(f)->plan();
        QVERIFY(p->xAxis->range().contains(plan.x_range->left) && p->xAxis->range().contains(plan.x_range->right));
        QVERIFY(p->yAxis->range().contains(plan.y_range->left) && p->yAxis->range().contains(plan.y_range->right));
        // A new shape of the view keeps them equal.
        QSplitter* split = f.app->chart_tab->view_split;
        split->setSizes({split->width() / 3, split->width() - split->width() / 3});
        AppFixture::settle();
        QVERIFY2(std::abs(ratio() - 1) < 0.01, qPrintable(QString::number(ratio())));
    }

    void a_language_switch_names_the_view_anew_and_keeps_the_choice() {
        AppFixture f;
        open_track(f);
        pick(xy(f)->x_combo, "Lon");
        pick(xy(f)->y_combo, "Lat");
        pick(xy(f)->colour_combo, "Hoehe");
        QCOMPARE(xy(f)->plot()->title_text(), QString("XY-Ansicht"));
        f.app->_set_language("es");
        AppFixture::settle();
        QCOMPARE(xy(f)->toggle_action()->text(), QString("Vista XY"));
        QCOMPARE(xy(f)->plot()->title_text(), QString("Vista XY"));
        QCOMPARE(xy(f)->equal_scales_box->text(), QString("Misma escala"));
        QCOMPARE(xy(f)->colour_combo->itemText(0), QString("ninguno"));
        QCOMPARE(xy(f)->choice(), (std::optional<veltaro::XYView>(veltaro::XYView{"Lon", "Lat", "Hoehe", false})));
        QCOMPARE(xy(f)->colour_combo->currentText(), QString("Hoehe"));
    }

    // On a screen at least a laptop's (1366 points across) the view with its
    // choices fits beside the time panes without sideways scrolling, every
    // control whole, in every language; on a smaller one the tab scrolls and
    // the controls still are whole.
    void the_view_and_its_choices_fit_beside_the_panes_in_every_language() {
        AppFixture f;
        open_track(f);
        pick(xy(f)->colour_combo, "Hoehe");
        auto* pane = qobject_cast<QScrollArea*>(f.app->chart_tab->parentWidget()->parentWidget());
        QVERIFY(pane);
        const bool room = f.app->screen()->availableGeometry().width() >= 1366;
        QStringList cut;
        for (const char* language : {"de", "en", "es"}) {
            f.app->_set_language(language);
            AppFixture::settle();
            check_whole(*xy(f), QString("xy_choices_%1").arg(language), f.dir, cut);
            if (room && pane->horizontalScrollBar()->maximum() > 0)
                cut << QString("%1: the chart tab scrolls sideways by %2 px").arg(language).arg(pane->horizontalScrollBar()->maximum());
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }

    void screenshots_of_a_track_coloured_by_its_height() {
        for (const char* lang : {"de", "es"}) {
            AppFixture f;
            f.app->showNormal();
            f.app->resize(1920, 1080);
            open_track(f);
            f.app->_set_language(lang);
            AppFixture::settle();
            pick(xy(f)->x_combo, "Lon");
            pick(xy(f)->y_combo, "Lat");
            pick(xy(f)->colour_combo, "Hoehe");
            QTest::mouseClick(xy(f)->equal_scales_box, Qt::LeftButton);
            AppFixture::settle();
            lay_out(f);
            hover(f, QPoint(plot_of(f)->axisRect()->rect().left() + plot_of(f)->axisRect()->rect().width() / 2,
                            plot_of(f)->axisRect()->rect().center().y()));
            QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f.dir.path().string()));
            QDir().mkpath(dir);
            QVERIFY(f.app->grab().save(dir + QString("/xy_track_%1.png").arg(lang)));
        }
    }
};

QTEST_MAIN(XYViewTest)
#include "XYViewTest.moc"
