// Pictures of the real window with a real log loaded, as a person sees it.
// VELTARO_SCREENSHOT_DIR keeps them for a look; otherwise they go to a temp folder.
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <qcustomplot.h>

#include "ui/chart/ChartTab.h"
#include "ui/support/AppFixture.h"

using veltaro::test::AppFixture;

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
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
