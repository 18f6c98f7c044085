// The window's tabs through the real window: after zoom steps, a change of
// language, a resize, a larger tab font and a change of tab, the tab bar and the pages lie where a
// plain tab widget lays them out, and the window shows what a full repaint of
// it draws.
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>

#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

std::string flight_csv() {
    std::string csv = "Datum;Uhrzeit;Spannung (V)\n";
    for (int i = 0; i < 300; ++i) {
        char row[64];
        std::snprintf(row, sizeof row, "28.02.2024;20:%02d:%02d;12,%03d\n", i / 60, i % 60, (i * 37) % 1000);
        csv += row;
    }
    return csv;
}

const QStackedWidget* pages_of(const QTabWidget& tabs) {
    return tabs.findChild<const QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
}

// The notebook's tab bar and pages where a plain tab widget of the same tabs,
// size, style and font puts them; and the window's pixels as it stands (what
// the screen shows) the same as those of a full repaint.
void expect_laid_out_and_painted(AppFixture& f, const char* after) {
    QTabWidget* notebook = f.app->notebook;
    QTabWidget plain;
    plain.setStyleSheet(f.app->styleSheet());
    plain.setFont(notebook->font());
    plain.tabBar()->setFont(notebook->tabBar()->font());
    for (int i = 0; i < notebook->count(); ++i) plain.addTab(new QWidget, notebook->tabText(i));
    plain.setCurrentIndex(notebook->currentIndex());
    plain.resize(notebook->size());
    plain.show();
    AppFixture::settle();
    QVERIFY2(notebook->tabBar()->geometry() == plain.tabBar()->geometry(), after);
    QVERIFY2(pages_of(*notebook)->geometry() == pages_of(plain)->geometry(), after);

    const QImage shown = f.app->screen()->grabWindow(f.app->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage repainted = f.app->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!shown.isNull() && shown.size() == repainted.size(), after);
    QVERIFY2(shown == repainted, after);
}

} // namespace

class NotebookTest : public QObject {
    Q_OBJECT
private slots:
    void tabs_stay_laid_out_and_painted_through_zooms_languages_and_resizes() {
        AppFixture f;
        f.open(f.write("flug.csv", flight_csv()));
        expect_laid_out_and_painted(f, "open");
        wheel(f, plot_centre(f), 120);
        expect_laid_out_and_painted(f, "zoomed in");
        wheel(f, plot_centre(f), -120);
        expect_laid_out_and_painted(f, "zoomed out");
        for (const char* code : {"en", "es", "de"}) {
            QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
            AppFixture::settle();
            expect_laid_out_and_painted(f, code);
        }
        f.app->resize(f.app->minimumSize());
        AppFixture::settle();
        expect_laid_out_and_painted(f, "resized");
        // A tab bar that grows (as on a screen of another pixel density) moves the pages down.
        QFont larger = f.app->notebook->tabBar()->font();
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        f.app->notebook->tabBar()->setFont(larger);
        AppFixture::settle();
        expect_laid_out_and_painted(f, "larger tab font");
        f.app->notebook->setCurrentIndex(1);
        AppFixture::settle();
        expect_laid_out_and_painted(f, "table tab");
        f.app->notebook->setCurrentIndex(0);
        AppFixture::settle();
        wheel(f, plot_centre(f), 120);
        expect_laid_out_and_painted(f, "chart tab, zoomed");
    }
};

QTEST_MAIN(NotebookTest)
#include "NotebookTest.moc"
