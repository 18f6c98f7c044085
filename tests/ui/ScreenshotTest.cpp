// Pictures of the real window with a real log loaded, as a person sees it.
// VELTARO_SCREENSHOT_DIR keeps them for a look; otherwise they go to a temp folder.
#include <QDir>
#include <QTest>
#include <qcustomplot.h>

#include "ui/chart/ChartTab.h"
#include "ui/support/AppFixture.h"

using veltaro::test::AppFixture;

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
        QCOMPARE(f.app->chart_tab->plot->graphCount(), 2);
    }
};

QTEST_MAIN(ScreenshotTest)
#include "ScreenshotTest.moc"
