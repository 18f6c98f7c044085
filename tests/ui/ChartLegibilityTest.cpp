// What the chart writes and draws must be readable whole: the readout box,
// legend texts, tick labels of every axis, the toolbar's icons, the legend's
// place, and an emptied chart without numbers of data that is gone.
#include <QDir>
#include <QImage>
#include <QSet>
#include <functional>
#include <QRegularExpression>
#include <QTest>

#include "ui/chart/ChartPlot.h"
#include "ui/chart/CurveLegendItem.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/chart/PlottedPoints.h"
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

veltaro::ui::ReadoutBoxItem* readout_box(AppFixture& f) { return f.app->chart().readout().box(); }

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

QStringList tick_labels(QCPAxis* axis) {
    const QVector<QString> labels = axis->tickVectorLabels();
    return QStringList(labels.begin(), labels.end());
}

// How many pixel columns of a legend entry's text have ink below the text's
// baseline, in a picture drawn at `scale` picture pixels per plot pixel. An
// underscore inks a run of columns as wide as itself; descenders only a stem.
int columns_inked_below_baseline(const QImage& picture, const veltaro::ui::CurveLegendItem* item, double scale) {
    QFontMetrics metrics(item->font());
    const QRect rect = item->rect();
    const int text_left = rect.left() + item->parentLegend()->iconSize().width() + item->parentLegend()->iconTextPadding();
    const int text_right = text_left + metrics.horizontalAdvance(item->curve()->name());
    const int baseline = rect.top() + metrics.ascent();
    int columns = 0;
    for (int x = int(text_left * scale); x < int(text_right * scale); ++x) {
        bool inked = false;
        for (int y = int((baseline + 1) * scale); y < int((rect.bottom() + 3) * scale) && !inked; ++y)
            inked = qGray(picture.pixel(x, y)) < 140;
        columns += inked;
    }
    return columns;
}

// The drawn points of every curve, in plot pixels, and the points between them.
QVector<QPointF> drawn_path_pixels(QCustomPlot* plot) {
    QVector<QPointF> pixels;
    for (int g = 0; g < plot->graphCount(); ++g) {
        const veltaro::ui::PlottedPoints data(*plot->graph(g));
        for (std::size_t i = 0; i < data.size(); ++i) {
            QPointF p(plot->xAxis->coordToPixel(data.key(i)), plot->yAxis->coordToPixel(data.value(i)));
            if (i > 0) {
                QPointF q = pixels.back();
                for (int step = 1; step < 20; ++step) pixels.push_back(q + (p - q) * (step / 20.0));
            }
            pixels.push_back(p);
        }
    }
    return pixels;
}

// A bumpy curve per column over 120 rows: the legend has to cover some of it
// wherever it goes, and the readout's box wanders all over the plot area.
std::string bumpy_csv() {
    std::string csv = "Time_s;a;b;c;d\n";
    for (int i = 0; i < 120; ++i) {
        csv += std::to_string(i);
        for (int k = 0; k < 4; ++k) csv += ";" + std::to_string((i * (7 + 3 * k) + 5 * k) % 23);
        csv += "\n";
    }
    return csv;
}

// The share of the pixels of `area` (logical pixels) in the readout box's face colour.
double face_share(const QImage& shot, const QRect& area) {
    const double ratio = shot.devicePixelRatio();
    int face = 0, all = 0;
    for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio); ++y)
        for (int x = int(area.left() * ratio); x <= int(area.right() * ratio); ++x) {
            const QColor c = shot.pixelColor(x, y);
            face += c.red() >= 250 && std::abs(c.green() - 248) <= 3 && std::abs(c.blue() - 221) <= 4;
            ++all;
        }
    return all ? double(face) / all : 0.0;
}

// Whether any pixel of `area` (logical pixels) differs from white.
bool inked(const QImage& shot, const QRect& area) {
    const double ratio = shot.devicePixelRatio();
    for (int y = int(area.top() * ratio); y <= int(area.bottom() * ratio); ++y)
        for (int x = int(area.left() * ratio); x <= int(area.right() * ratio); ++x)
            if (shot.pixelColor(x, y) != QColor(Qt::white)) return true;
    return false;
}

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

    void the_readout_box_is_drawn_over_the_legend() {
        AppFixture f;
        QTest::qWait(300);  // the chart pane takes its place a moment after the window shows
        f.open(f.write("bumpy.csv", bumpy_csv()));
        lay_out(f);
        QCustomPlot* plot = plot_of(f);
        const QRect legend = plot->legend->outerRect();
        // The pointer goes along the plot until the box lies widest over the legend.
        QRect widest;
        QPoint widest_at;
        const QRect area = plot->axisRect()->rect();
        for (int x = area.left() + 2; x < area.right(); x += 3) {
            hover(f, QPoint(x, area.center().y()));
            lay_out(f);
            if (!readout_box(f)) continue;
            const QRect over = readout_box(f)->drawn_box().toAlignedRect().intersected(legend);
            if (over.width() * over.height() > widest.width() * widest.height()) {
                widest = over;
                widest_at = QPoint(x, area.center().y());
            }
        }
        QVERIFY2(widest.width() > 12 && widest.height() > 8,
                 qPrintable(QString("%1 x %2").arg(widest.width()).arg(widest.height())));
        hover(f, widest_at);
        lay_out(f);
        // The box's face, not the legend, is what shows where both are.
        const double share = face_share(plot->grab().toImage(), widest.adjusted(2, 2, -2, -2));
        QVERIFY2(share > 0.5, qPrintable(QString::number(share)));
    }

    void the_common_part_of_the_x_axis_stays_clear_of_the_tick_labels() {
        AppFixture f;
        std::string csv = "Zeit;Wert\n";
        for (int i = 0; i <= 600; i += 5)
            csv += QString("2024-05-01 12:%1:%2;%3\n").arg(i / 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')).arg(i % 7).toStdString();
        f.open(f.write("minuten.csv", csv));
        pick_x(f, "Zeit");
        veltaro::ui::ChartPlot* plot = f.app->chart_tab->plot;
        const double minute = 1.0 / 1440, start = plot->xAxis->range().lower;
        struct Case {
            const char* what;
            double from, to;
        } cases[] = {{"the whole ten minutes", start, start + 10 * minute},
                     {"a zoom to seconds across minutes", start + 5.5 * minute, start + 7.2 * minute},
                     {"a zoom to seconds", start + 6 * minute, start + 6.75 * minute},
                     {"a zoom to a second", start + 6 * minute, start + 6 * minute + 1.0 / 86400}};
        for (const Case& c : cases) {
            plot->xAxis->setRange(c.from, c.to);
            AppFixture::settle();
            lay_out(f);
            QCPItemText* common = plot->x_common_label();
            QVERIFY2(!common->text().isEmpty(), c.what);
            // The common part's own ink, then what else is drawn where it is.
            const QImage with = plot->grab().toImage();
            common->setVisible(false);
            lay_out(f);
            const QImage without = plot->grab().toImage();
            common->setVisible(true);
            QRect ink;
            const double ratio = with.devicePixelRatio();
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y)) ink |= QRect(int(x / ratio), int(y / ratio), 1, 1);
            QVERIFY2(!ink.isEmpty(), c.what);
            QVERIFY2(!inked(without, ink.adjusted(-1, -1, 1, 1)),
                     qPrintable(QString("%1: %2 | %3").arg(c.what, common->text(), tick_labels(plot->xAxis).join(" "))));
            QVERIFY2(QRect(QPoint(0, 0), plot->size()).contains(ink), c.what);
        }
    }

    void the_legend_stays_put_while_curves_are_shown_and_hidden() {
        AppFixture f;
        QTest::qWait(300);  // the chart pane takes its place a moment after the window shows
        f.open(f.write("steigend.csv", rising_csv()));
        lay_out(f);
        QCustomPlot* plot = plot_of(f);
        // X and A rise from the lower left to the upper right: the upper left is free.
        QCOMPARE(plot->axisRect()->insetLayout()->insetAlignment(0), Qt::AlignTop | Qt::AlignLeft);
        const QRect legend = plot->legend->outerRect();
        const QPoint on_x = legend_item(f, "X")->rect().center(), on_a = legend_item(f, "A")->rect().center();
        // Both hidden, nothing is in the way of the upper right; yet the same
        // spots show them again.
        for (bool shown : {false, true}) {
            for (QPoint at : {on_a, on_x}) {
                QTest::mouseClick(plot, Qt::LeftButton, {}, at);
                AppFixture::settle();
                lay_out(f);
                QCOMPARE(plot->legend->outerRect(), legend);
            }
            QCOMPARE(int(f.app->chart().curves().visible_count()), shown ? 2 : 0);
        }
        // A zoom is a new view: there the legend goes where it covers the least.
        for (QPoint at : {on_a, on_x}) QTest::mouseClick(plot, Qt::LeftButton, {}, at);
        AppFixture::settle();
        wheel(f, plot_centre(f), 120);
        lay_out(f);
        QCOMPARE(plot->axisRect()->insetLayout()->insetAlignment(0), Qt::AlignTop | Qt::AlignRight);
    }

    void no_box_while_its_point_lies_outside_the_view() {
        AppFixture f;
        f.open(f.write("steigend.csv", rising_csv()));
        plot_of(f)->xAxis->setRange(2.16, 10);
        AppFixture::settle();
        lay_out(f);
        // At the far left the nearest row is 2, left of the view.
        hover(f, plot_of(f)->axisRect()->rect().topLeft() + QPoint(2, 40));
        QCOMPARE(f.app->chart().readout().anchor(), std::string("X"));
        QVERIFY(face_pixels(f).isEmpty());
        // Row 3 is in view: its box is drawn.
        hover(f, data_to_pixel(f, 3, 3));
        QVERIFY(!face_pixels(f).isEmpty());
    }

    void legend_texts_keep_their_underscores_on_screen_and_in_the_picture() {
        AppFixture f;
        f.open(f.write("wetter.csv", "Time_s;temp_max;temp_min\n0;1;2\n1;3;2\n2;2;1\n"));
        lay_out(f);
        veltaro::ui::CurveLegendItem* item = legend_item(f, "temp_max");
        QVERIFY(item);
        const int underscore = QFontMetrics(item->font()).horizontalAdvance('_');
        const QImage screen = plot_of(f)->grab().toImage();
        const int on_screen = columns_inked_below_baseline(screen, item, screen.devicePixelRatio());
        QVERIFY2(on_screen >= underscore, qPrintable(QString("%1 of %2").arg(on_screen).arg(underscore)));
        // The exported picture is drawn the same way at 1.5 times the size;
        // the plot keeps the picture's layout until it is drawn again.
        const QImage picture = plot_of(f)->toPixmap(1000, 700, 1.5).toImage();
        const int in_picture = columns_inked_below_baseline(picture, item, 1.5);
        QVERIFY2(in_picture >= underscore * 1.5 - 1, qPrintable(QString("%1 of %2").arg(in_picture).arg(underscore)));
    }

    void tick_labels_tell_every_tick_apart_in_plain_digits() {
        AppFixture f;
        std::string csv = "Time_s;Leistung\n";
        for (int i = 0; i <= 6; ++i)
            csv += QString::number(1234567.8 + i * 0.5, 'f', 1).toStdString() + ";" + std::to_string(750000 + i * 100000) + "\n";
        f.open(f.write("gross.csv", csv));
        lay_out(f);
        const QRegularExpression plain(R"(^-?\d+(\.\d+)?$)");
        for (QCPAxis* axis : {plot_of(f)->xAxis, plot_of(f)->yAxis}) {
            QStringList labels = tick_labels(axis);
            QVERIFY2(labels.size() >= 3, qPrintable(labels.join(" | ")));
            QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
            for (const QString& label : labels) QVERIFY2(plain.match(label).hasMatch(), qPrintable(labels.join(" | ")));
        }
    }

    void slanted_x_labels_end_at_their_tick() {
        AppFixture f;
        std::string csv = "Time_s;Leistung\n";
        for (int i = 3; i <= 97; ++i) csv += std::to_string(i) + ";" + std::to_string(i % 7) + "\n";
        f.open(f.write("gerade.csv", csv));
        lay_out(f);
        QCPAxis* x = plot_of(f)->xAxis;
        QCOMPARE(std::abs(x->tickLabelRotation()), 30.0);
        QVector<double> ticks;
        for (double tick : x->tickVector())
            if (x->range().contains(tick)) ticks << tick;
        QVERIFY(ticks.size() >= 3);
        // The ink of the labels under the axis, in logical pixels: each label
        // lies left of its tick and ends there, so nothing is drawn right of the
        // last tick and something is drawn left of the first.
        const QImage shot = plot_of(f)->grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const QRect area = plot_of(f)->axisRect()->rect();
        int left_ink = area.right(), right_ink = area.left();
        for (int y = int((area.bottom() + 4) * ratio); y < int((area.bottom() + 30) * ratio); ++y)
            for (int px = 0; px < shot.width(); ++px)
                if (qGray(shot.pixel(px, y)) < 128) {
                    left_ink = std::min(left_ink, int(px / ratio));
                    right_ink = std::max(right_ink, int(px / ratio));
                }
        const double first = x->coordToPixel(ticks.front()), last = x->coordToPixel(ticks.back());
        QVERIFY2(right_ink <= last + 3, qPrintable(QString("ink to %1, last tick at %2").arg(right_ink).arg(last)));
        QVERIFY2(left_ink < first - 8, qPrintable(QString("ink from %1, first tick at %2").arg(left_ink).arg(first)));
    }

    void the_right_axis_writes_its_ticks_the_same_way() {
        AppFixture f;
        f.open(f.write("riesig.csv", "Time_s;a;riesig\n0;1;1000000000000000\n1;2;3000000000000000\n2;3;4000000000000000\n"));
        QMenu* menu = open_chart_menu(f);
        QAction* right = menu_entry(menu, "Rechte Achse");
        QVERIFY(right && right->menu() && menu_entry(right->menu(), "riesig"));
        menu_entry(right->menu(), "riesig")->trigger();
        menu->hide();
        AppFixture::settle();
        lay_out(f);
        QVERIFY(plot_of(f)->yAxis2->visible());
        const QStringList labels = tick_labels(plot_of(f)->yAxis2);
        QVERIFY2(labels.size() >= 3, qPrintable(labels.join(" | ")));
        for (const QString& label : labels)
            QVERIFY2(QRegularExpression(R"(^\d+(\.\d+)?$)").match(label).hasMatch(), qPrintable(labels.join(" | ")));
        QCOMPARE(f.app->chart_tab->plot->y2_common_label()->text(), QString("×10¹⁵"));
        QCOMPARE(f.app->chart_tab->plot->y_common_label()->text(), QString());
    }

    void ticks_far_from_zero_and_close_together_show_a_common_offset() {
        AppFixture f;
        f.open(f.write("nah.csv", "Time_s;a\n1234567890.1;1\n1234567890.3;2\n1234567890.5;3\n"));
        lay_out(f);
        QStringList labels = tick_labels(plot_of(f)->xAxis);
        QVERIFY2(labels.contains("0.2") || labels.contains("0.20"), qPrintable(labels.join(" | ")));
        QCOMPARE(f.app->chart_tab->plot->x_common_label()->text(), QString("+1234567890"));
        QCOMPARE(f.app->chart_tab->plot->y_common_label()->text(), QString());
    }

    void a_new_common_part_is_drawn_with_the_ticks_that_share_it() {
        AppFixture f;
        f.open(f.write("nah.csv", "Time_s;a\n1234567890.1;1\n1234567890.3;2\n1234567890.5;3\n"));
        lay_out(f);
        QCustomPlot* plot = plot_of(f);
        plot->xAxis->setRange(9876543210.1, 9876543210.5);
        plot->replot(QCustomPlot::rpImmediateRefresh);
        QCOMPARE(f.app->chart_tab->plot->x_common_label()->text(), QString("+9876543210"));
        // The one drawing is already the whole picture: nothing is drawn again.
        const QImage first = plot->grab().toImage();
        AppFixture::settle();
        QCOMPARE(plot->grab().toImage(), first);
    }

    void date_ticks_show_what_changes_and_the_rest_once() {
        AppFixture f;
        f.open(f.write("sekunden.csv", "Zeit;Wert\n2024-05-01 12:00:00.25;1\n2024-05-01 12:00:01;2\n"
                                     "2024-05-01 12:00:02;3\n2024-05-01 12:00:03;4\n"));
        pick_x(f, "Zeit");
        lay_out(f);
        QStringList labels = tick_labels(plot_of(f)->xAxis);
        QVERIFY2(labels.contains("01.0") && labels.contains("02.0"), qPrintable(labels.join(" | ")));
        QCOMPARE(f.app->chart_tab->plot->x_common_label()->text(), QString("2024-05-01 12:00"));
    }

    void the_toolbar_draws_its_own_icons() {
        AppFixture f;
        veltaro::ui::NavigationToolbar* toolbar = f.app->chart_tab->toolbar;
        struct Case {
            QAction* action;
            const char* icon;
            QString tip_de, tip_en;
        } cases[] = {
            {toolbar->home_action, "home", "Ausgangsansicht: alle Daten", "Home: all of the data"},
            {toolbar->back_action, "back", "Zurück zur vorigen Ansicht", "Back to the previous view"},
            {toolbar->forward_action, "forward", "Vor zur nächsten Ansicht", "Forward to the next view"},
            {toolbar->pan_action, "pan", "Verschieben: mit der linken Maustaste ziehen", "Pan: drag with the left button"},
            {toolbar->zoom_action, "zoom", "Zoomen: mit der linken Maustaste ein Rechteck aufziehen",
             "Zoom: drag a box with the left button"},
            {toolbar->save_action, "save", "Diagramm als Bild speichern", "Save the chart as a picture"},
        };
        for (const Case& c : cases) {
            const QImage shown = c.action->icon().pixmap(QSize(20, 20), 2.0).toImage();
            QVERIFY2(!shown.isNull(), c.icon);
            QCOMPARE(shown, veltaro::ui::toolbar_icon(c.icon).pixmap(QSize(20, 20), 2.0).toImage());
            QCOMPARE(c.action->toolTip(), c.tip_de);
        }
        QTest::mouseClick(f.app->top_bar->language_buttons.at("en"), Qt::LeftButton);
        AppFixture::settle();
        for (const Case& c : cases) QCOMPARE(c.action->toolTip(), c.tip_en);
        // VELTARO_SCREENSHOT_DIR keeps the picture for a look.
        QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR", QString::fromStdString(f.dir.path().string()));
        QDir().mkpath(dir);
        QVERIFY(toolbar->grab().save(dir + "/toolbar.png"));
    }

    void the_legend_goes_where_it_covers_the_least() {
        // Loaded the moment the window is shown, before it was ever laid out,
        // as a file named on the command line is.
        TempDir dir;
        auto dialogs = std::make_shared<ScriptedDialogs>();
        veltaro::ui::VeltaroApp app(veltaro::ui::AppEnvironment{(dir.path() / "veltaro.db").string(), dialogs});
        std::string path = dir.write("steigend.csv", rising_csv());
        app.show();
        app.load_path(QString::fromStdString(path));
        AppFixture::settle();
        QCustomPlot* plot = app.chart_tab->plot;
        plot->replot(QCustomPlot::rpImmediateRefresh);
        // X and A rise from the lower left to the upper right: the upper left is free.
        QCOMPARE(plot->axisRect()->insetLayout()->insetAlignment(0), Qt::AlignTop | Qt::AlignLeft);
        // The entries move with their frame: none is left outside it.
        auto entries_in_frame = [plot] {
            for (int i = 0; i < plot->legend->itemCount(); ++i)
                if (!plot->legend->outerRect().contains(plot->legend->item(i)->outerRect())) return false;
            return true;
        };
        const QRect legend = plot->legend->outerRect();
        for (const QPointF& p : drawn_path_pixels(plot)) QVERIFY(!legend.contains(p.toPoint()));
        QVERIFY(entries_in_frame());
        // A window of another shape is laid out anew, and the legend follows.
        app.resize(app.width(), app.height() + 300);
        AppFixture::settle();
        plot->replot(QCustomPlot::rpImmediateRefresh);
        for (const QPointF& p : drawn_path_pixels(plot)) QVERIFY(!plot->legend->outerRect().contains(p.toPoint()));
        QVERIFY(entries_in_frame());
    }

    void an_emptied_chart_shows_no_numbers_of_data_that_is_gone() {
        AppFixture f;
        f.open(f.write("steigend.csv", rising_csv()));
        lay_out(f);
        QVERIFY(!tick_labels(plot_of(f)->xAxis).isEmpty());
        struct Case {
            const char* what;
            std::function<void()> empty_it;
        } cases[] = {
            {"selection cleared", [&] {
                 QTest::mouseClick(f.app->controls->clear_selection_button, Qt::LeftButton);
                 AppFixture::settle();
             }},
            {"a file without rows", [&] { f.open(f.write("leer.csv", "Time_s;a\n")); }},
        };
        for (const Case& c : cases) {
            f.open(f.write("gross.csv", "Time_s;a\n1234567.8;4000\n1234570.8;1\n"));
            c.empty_it();
            lay_out(f);
            QVERIFY2(plot_of(f)->plottableCount() == 0, c.what);
            QVERIFY2(tick_labels(plot_of(f)->xAxis).isEmpty(), qPrintable(tick_labels(plot_of(f)->xAxis).join(" | ")));
            QVERIFY2(tick_labels(plot_of(f)->yAxis).isEmpty(), qPrintable(tick_labels(plot_of(f)->yAxis).join(" | ")));
            QCOMPARE(f.app->chart_tab->plot->x_common_label()->text(), QString());
        }
        // Drawn again, the numbers are back.
        f.open(f.write("steigend.csv", rising_csv()));
        lay_out(f);
        QVERIFY(!tick_labels(plot_of(f)->yAxis).isEmpty());
    }
};

QTEST_MAIN(ChartLegibilityTest)
#include "ChartLegibilityTest.moc"
