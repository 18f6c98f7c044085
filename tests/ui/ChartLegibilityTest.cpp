// What the chart writes and draws must be readable whole: the readout box,
// legend texts, tick labels of every axis, the toolbar's icons, the legend's
// place, and an emptied chart without numbers of data that is gone.
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/ReadoutBoxItem.h"
#include "ui/icons/ToolbarIcons.h"
#include "ui/support/ChartDriver.h"

using namespace veltaro::test;

namespace {

// X, A and B over 11 rows: X and A rise from 0 to 10, B stays at 10. X is no
// time line, so the rows are numbered and X and A are drawn.
std::string rising_csv() {
    std::string csv = "X,A,B\n";
    for (int i = 0; i <= 10; ++i) csv += std::to_string(i) + "," + std::to_string(i) + ",10\n";
    return csv;
}

veltaro::ui::ReadoutBoxItem* readout_box(AppFixture& f) {
    for (int i = 0; i < plot_of(f)->itemCount(); ++i)
        if (auto* box = dynamic_cast<veltaro::ui::ReadoutBoxItem*>(plot_of(f)->item(i))) return box;
    return nullptr;
}

// The bounding box of the readout box's face colour in a picture of the plot,
// in logical pixels; empty when no part of a box is drawn.
QRect face_pixels(AppFixture& f) {
    lay_out(f);
    QImage shot = plot_of(f)->grab().toImage();
    const double ratio = shot.devicePixelRatio();
    QRect found;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            QColor c = shot.pixelColor(x, y);
            if (c.red() >= 250 && std::abs(c.green() - 248) <= 3 && std::abs(c.blue() - 221) <= 4)
                found |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    return found;
}

QStringList tick_labels(QCPAxis* axis) { return QStringList(axis->tickVectorLabels().begin(), axis->tickVectorLabels().end()); }

} // namespace

class ChartLegibilityTest : public QObject {
    Q_OBJECT
private slots:
    void the_readout_box_stays_whole_inside_the_chart() {
        AppFixture f;
        f.open(f.write("steigend.csv", rising_csv()));
        lay_out(f);
        // The box of a point in the middle is the whole box; near the edges it
        // must be as large (give or take a rounded corner and a digit).
        hover(f, data_to_pixel(f, 5, 5));
        const QRect whole = face_pixels(f);
        QVERIFY(!whole.isEmpty());
        struct Case {
            const char* what;
            double row;
        } cases[] = {{"top right", 9}, {"top right corner", 10}, {"bottom left", 1}};
        for (const Case& c : cases) {
            // Two pixels inside the plot area: its right edge is the last row's x.
            hover(f, data_to_pixel(f, c.row, c.row) - QPoint(2, 0));
            QRect face = face_pixels(f);
            QVERIFY2(std::abs(face.height() - whole.height()) <= 2 && std::abs(face.width() - whole.width()) <= 8,
                     qPrintable(QString("%1: %2x%3").arg(c.what).arg(face.width()).arg(face.height())));
            veltaro::ui::ReadoutBoxItem* box = readout_box(f);
            QVERIFY2(box, c.what);
            QRectF drawn = box->drawn_box();
            QVERIFY2(QRectF(plot_of(f)->rect()).contains(drawn), c.what);
            // The box never hides its own point.
            QVERIFY2(!drawn.contains(QPointF(data_to_pixel(f, c.row, c.row))), c.what);
        }
        // A zoom that leaves the box's point near the bottom edge of the plot area.
        plot_of(f)->yAxis->setRange(8.9, 30);
        AppFixture::settle();
        hover(f, data_to_pixel(f, 9, 9));
        QRect face = face_pixels(f);
        QVERIFY(std::abs(face.height() - whole.height()) <= 2 && std::abs(face.width() - whole.width()) <= 8);
    }

    void no_box_while_its_point_lies_outside_the_view() {
        AppFixture f;
        f.open(f.write("steigend.csv", rising_csv()));
        plot_of(f)->xAxis->setRange(2.16, 10);
        AppFixture::settle();
        lay_out(f);
        // At the far left the nearest row is 2, left of the view.
        hover(f, plot_of(f)->axisRect()->rect().topLeft() + QPoint(2, 40));
        QCOMPARE(f.app->_point_annotation_label, std::string("X"));
        QVERIFY(face_pixels(f).isEmpty());
        // Row 3 is in view: its box is drawn.
        hover(f, data_to_pixel(f, 3, 3));
        QVERIFY(!face_pixels(f).isEmpty());
    }
};

QTEST_MAIN(ChartLegibilityTest)
#include "ChartLegibilityTest.moc"
