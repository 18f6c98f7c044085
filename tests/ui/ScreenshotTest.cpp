// Pictures of the real window with a real log loaded, as a person sees it.
// VELTARO_SCREENSHOT_DIR keeps them for a look; otherwise they go to a temp folder.
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <qcustomplot.h>

#include "ui/chart/ChartController.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/ChartTab.h"
#include "ui/support/AppFixture.h"
#include "ui/support/ChartDriver.h"

using veltaro::test::AppFixture;
using veltaro::test::send_mouse;

namespace {

// The device pixels per point the run asks for: QT_SCALE_FACTOR, else 1.
int expected_pixel_ratio() {
    bool ok = false;
    int factor = qEnvironmentVariable("QT_SCALE_FACTOR").toInt(&ok);
    return ok ? factor : 1;
}

// Whether `flag` appears somewhere in `shot` with each of its pixels as an
// exact factor x factor block: the sign of an icon drawn without smoothing.
bool shows_pixel_exact(const QImage& shot, const QImage& flag, int factor) {
    QImage s = shot.convertToFormat(QImage::Format_RGB32), f = flag.convertToFormat(QImage::Format_RGB32);
    int w = f.width() * factor, h = f.height() * factor;
    for (int oy = 0; oy + h <= s.height(); ++oy)
        for (int ox = 0; ox + w <= s.width(); ++ox) {
            bool same = true;
            for (int y = 0; same && y < h; ++y)
                for (int x = 0; same && x < w; ++x) same = s.pixel(ox + x, oy + y) == f.pixel(x / factor, y / factor);
            if (same) return true;
        }
    return false;
}

// A flight of `rows` tenths of a second: the battery's voltage sags while the
// current rises, the altitude climbs and comes back down.
std::string battery_flight_log(int rows) {
    std::string log = "# Testflug\n000000000;4202000001;0;MUI;\n000000000;4202000001;1;U Bat;V\n"
                      "000000000;4202000001;2;Strom;A\n000000000;4201985307;0;MGPS;\n"
                      "000000000;4201985307;1;Altitude;m\n";
    for (int t = 0; t < rows; ++t) {
        const int ms = 100 + t * 100;
        const int climb = t < rows / 2 ? t : rows - t;
        // The throttle goes up and down every twelve seconds; the voltage sags under it.
        const int throttle = t % 120 < 60 ? t % 120 : 120 - t % 120;
        char line[200];
        std::snprintf(line, sizeof line, "%09d;4202000001;1;1;2;%d;2;1;1;%d\n", ms, 2520 - t / 4 - throttle,
                      150 + 2 * throttle + t % 7);
        log += line;
        std::snprintf(line, sizeof line, "%09d;4201985307;1;1;1;%d\n", ms + 50, 3 * climb - climb * climb / 400);
        log += line;
    }
    return log;
}

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void window_with_a_log_reads_well() {
        AppFixture f;
        std::string log = "# Testflug\n";
        for (int i = 0; i < 8; ++i) log += "# comment\n";
        log += "000000000;4200434692;0;Rx;\n000000000;4200434692;1;U Rx;V\n000000000;4200434692;2;Q;%\n"
               "000000000;4201985307;0;MGPS;\n000000000;4201985307;1;Altitude;m\n";
        for (int t = 0; t < 600; ++t) {
            int ms = 100 + t * 100;
            char line[200];
            std::snprintf(line, sizeof line, "%09d;4200434692;1;1;2;%d;2;0;0;%d\n", ms, 500 + (t % 37), 90 + t % 7);
            log += line;
            std::snprintf(line, sizeof line, "%09d;4201985307;1;1;1;%d\n", ms + 50, 1000 + t * 3 - (t * t) / 300);
            log += line;
        }
        f.open(f.write("testflug.log", log));
        f.app->resize(1600, 950);
        QTest::qWait(300);
        AppFixture::settle();
        QImage shot = f.app->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.width() >= 1380);
        QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f.dir.path().string()));
        QDir().mkpath(dir);
        QVERIFY(shot.save(dir + QString("/window_scale_%1.png").arg(f.app->devicePixelRatioF())));
        // The chart is drawn at the screen's pixel density, so it stays sharp on HiDPI screens.
        QCOMPARE(shot.devicePixelRatio(), f.app->devicePixelRatioF());
        QCOMPARE(f.app->chart_tab->plot->plottableCount(), 2);
    }

    void flags_and_chart_are_sharp_at_the_screen_density() {
        AppFixture f;
        f.open(f.write("kurve.csv", "t;a;b\n0;1;5\n1;3;4\n2;2;6\n3;5;2\n"));
        int ratio = expected_pixel_ratio();
        QCOMPARE(f.app->devicePixelRatioF(), double(ratio));
        QImage shot = f.app->grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), double(ratio));
        QCOMPARE(shot.size(), f.app->size() * ratio);
        // The buttons of the other languages show their flags block for block.
        for (const char* code : {"en", "es"}) {
            QPushButton* b = f.app->top_bar->language_buttons.at(code);
            QImage button = b->grab().toImage();
            QCOMPARE(button.size(), b->size() * ratio);
            QVERIFY2(shows_pixel_exact(button, f.app->top_bar->flag_images.at(code), ratio), code);
        }
        // The chart paints into a buffer of the screen's density, not an enlarged one.
        QCustomPlot* plot = f.app->chart_tab->plot;
        QCOMPARE(plot->bufferDevicePixelRatio(), double(ratio));
        QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f.dir.path().string()));
        QDir().mkpath(dir);
        QVERIFY(f.app->top_bar->language_button_frame->grab().save(dir + QString("/flags_scale_%1.png").arg(ratio)));
        QVERIFY(plot->grab().save(dir + QString("/chart_scale_%1.png").arg(ratio)));
    }

    void three_panes_of_a_flight_log_in_german_and_spanish() {
        AppFixture f;
        f.open(f.write("akkuflug.log", battery_flight_log(900)));
        f.app->resize(1920, 1080);
        for (const char* name : {"MUI | U Bat (V)", "MUI | Strom (A)", "MGPS | Altitude (m)"})
            if (!veltaro::test::selected_y(f).contains(name)) veltaro::test::click_y(f, name);
        veltaro::ui::ChartController& chart = f.app->chart();
        chart.move_to_pane("MUI | Strom (A)", 1);
        AppFixture::settle();
        chart.move_to_pane("MGPS | Altitude (m)", 2);
        AppFixture::settle();
        QCOMPARE(int(chart.pane_plots().size()), 3);
        QTRY_VERIFY(f.app->chart_tab->chart_pane_placed());
        chart.set_cursors(true);
        const QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f.dir.path().string()));
        QDir().mkpath(dir);
        for (const char* code : {"de", "es"}) {
            QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
            AppFixture::settle();
            QCOMPARE(int(chart.pane_plots().size()), 3);
            for (veltaro::ui::ChartPlot* p : chart.pane_plots()) p->replot(QCustomPlot::rpImmediateRefresh);
            // The readout of the current's pane, its line through all three.
            veltaro::ui::ChartPlot* middle = chart.pane_plots()[1];
            const QRect area = middle->axisRect()->rect();
            send_mouse(middle, QEvent::MouseMove, QPoint(area.left() + area.width() * 3 / 5, area.center().y()));
            AppFixture::settle();
            QCOMPARE(chart.readout().pane(), std::optional<std::size_t>(1));
            QCOMPARE(int(chart.cursors().panes_with_lines()), 3);
            QCOMPARE(f.app->chart_tab->cursor_table->rowCount(), 4);
            const QImage shot = f.app->grab().toImage();
            QVERIFY(shot.save(dir + QString("/flight_panes_%1.png").arg(code)));
        }
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
