// The chart on a screen of two device pixels per point: curves, legend lines
// and the readout are as wide as on any screen, not one device pixel; the
// exported picture keeps the widths it has everywhere.
#include <QTest>

#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

// How many pixels wide a horizontal line of the colour `line` is in column `x`
// of `picture` between rows `from` and `to`: the sum of how much each pixel is
// covered, read from the red channel (white is 255, the line's colour less).
double coverage(const QImage& picture, int x, int from, int to, QColor line) {
    double sum = 0;
    for (int y = std::max(0, from); y < std::min(picture.height(), to); ++y) {
        QColor c = picture.pixelColor(x, y);
        if (c.blue() < c.red() + 20) continue;  // not the blue curve (grid, axes, text)
        sum += (255.0 - c.red()) / (255.0 - line.red());
    }
    return sum;
}

} // namespace

class ChartHiDpiTest : public QObject {
    Q_OBJECT
private slots:
    void pens_are_scaled_on_screen_and_not_in_the_picture() {
        AppFixture f;
        QCOMPARE(plot_of(f)->devicePixelRatioF(), 2.0);
        std::string csv = "Time_s;flach;steigend\n";
        for (int i = 0; i <= 10; ++i) csv += std::to_string(i) + ";5;" + std::to_string(i) + "\n";
        f.open(f.write("flach.csv", csv));
        lay_out(f);
        QCustomPlot* plot = plot_of(f);
        const QColor blue = plot->plottable(0)->pen().color();
        // The flat curve at y = 5, in a column between two grid lines.
        const double x = plot->xAxis->coordToPixel(4.5), y = plot->yAxis->coordToPixel(5);
        const QImage screen = plot->grab().toImage();
        const double on_screen = coverage(screen, int(x * 2), int(y * 2) - 12, int(y * 2) + 12, blue);
        QVERIFY2(on_screen >= 2.0, qPrintable(QString::number(on_screen)));
        // The legend's line sample of 2.5 pixels.
        QCPAbstractLegendItem* entry = plot->legend->item(0);
        const int lx = entry->rect().left() + plot->legend->iconSize().width() / 2;
        const int ly = entry->rect().top() + plot->legend->iconSize().height() / 2;
        const double legend_line = coverage(screen, lx * 2, ly * 2 - 12, ly * 2 + 12, blue);
        QVERIFY2(legend_line >= 4.0, qPrintable(QString::number(legend_line)));

        const QImage picture = plot->toPixmap(1000, 700, 1.5).toImage();
        const double px = plot->xAxis->coordToPixel(4.5) * 1.5, py = plot->yAxis->coordToPixel(5) * 1.5;
        const double in_picture = coverage(picture, int(px), int(py) - 12, int(py) + 12, blue);
        QVERIFY2(in_picture > 0.8 && in_picture < 1.7, qPrintable(QString::number(in_picture)));
        QVERIFY(plot->toPixmap(1000, 700, 1.5).toImage() == picture);
    }
};

int main(int argc, char** argv) {
    // Before the application exists, so every window is on a screen of ratio 2.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ChartHiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ChartHiDpiTest.moc"
