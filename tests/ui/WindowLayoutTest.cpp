// The window on real screen sizes: on a full-HD screen every text the window
// shows fits whole in every language; on a laptop screen the window fits the
// screen and every control can be reached. The screen comes from the offscreen
// platform's configuration (tests/ui/screens).
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <qcustomplot.h>

#include "ui/ElidedLabel.h"
#include "ui/chart/ChartPlot.h"
#include "ui/chart/ChartTab.h"
#include "ui/chart/NavigationToolbar.h"
#include "ui/support/AppFixture.h"

using veltaro::test::AppFixture;

namespace {

// A log of ten minutes with date-time X values: the longest range texts.
std::string flight_csv() {
    std::string csv = "Datum;Zeit;Spannung Akku (V);Strom Motor (A);Temperatur Regler (°C)\n";
    for (int i = 0; i < 600; ++i) {
        char line[120];
        std::snprintf(line, sizeof line, "01.05.2024;12:%02d:%02d;%d,5;%d;%d\n", i / 60, i % 60, 11 + i % 3, i % 40,
                      20 + i % 9);
        csv += line;
    }
    return csv;
}

// The window as a user has it after a start: maximized by the window manager,
// a file loaded and the chart zoomed into its middle.
void open_and_zoom(AppFixture& f) {
    f.open(f.write("messung.csv", flight_csv()));
    QTest::qWait(300);
    QCPAxis* x = f.app->chart_tab->plot->xAxis;
    QCPRange full = x->range();
    x->setRange(full.lower + full.size() * 0.2, full.upper - full.size() * 0.3);
    f.app->chart_tab->plot->replot();
    AppFixture::settle();
}

void switch_language(AppFixture& f, const char* code) {
    QTest::mouseClick(f.app->top_bar->language_buttons.at(code), Qt::LeftButton);
    AppFixture::settle();
}

// Keeps a picture of the window for a look when VELTARO_SCREENSHOT_DIR is set.
void show_tab(AppFixture& f, int tab, const char* code) {
    f.app->notebook->setCurrentIndex(tab);
    AppFixture::settle();
    QString dir = qEnvironmentVariable("VELTARO_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QSize screen = f.app->screen()->size();
    f.app->grab().save(QString("%1/window_%2x%3_%4_tab%5.png").arg(dir).arg(screen.width()).arg(screen.height()).arg(code).arg(tab));
}

// Why a shown label does not show its whole text, or empty when it does: a
// one-line label is too narrow for its text, a wrapping one too low for its lines.
QString cut_text(const QLabel* label) {
    bool too_narrow = !label->wordWrap() &&
                      label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width();
    bool too_low = label->wordWrap() && label->height() < label->heightForWidth(label->width());
    if (!too_narrow && !too_low) return {};
    return QString("%1 \"%2\" is %3").arg(label->objectName(), label->text(), too_narrow ? "elided" : "clipped");
}

// With `elided_too` false, labels made to shorten their text on a narrow
// window (showing it whole as their tooltip) do not count.
QStringList cut_texts(AppFixture& f, const char* where, bool elided_too = true) {
    QStringList cut;
    for (QLabel* label : f.app->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty() && (elided_too || !dynamic_cast<veltaro::ui::ElidedLabel*>(label)))
            if (QString why = cut_text(label); !why.isEmpty()) cut << QString("%1: %2").arg(where, why);
    return cut;
}

// Whether a control lies wholly inside the window and unhidden by its
// parents, after its scroll pane (if any) has scrolled it into view.
// A field wider than its pane shows as much of itself as the pane is wide.
bool reachable(QWidget* control) {
    int shown_width = control->width();
    for (QWidget* p = control->parentWidget(); p; p = p->parentWidget())
        if (auto* pane = qobject_cast<QScrollArea*>(p)) {
            // Scrolls to the whole control (ensureWidgetVisible would stop at a text cursor).
            QPoint centre = control->mapTo(pane->widget(), control->rect().center());
            pane->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2 + 1);
            shown_width = std::min(shown_width, pane->viewport()->width());
            break;
        }
    QRect shown = control->visibleRegion().boundingRect();
    QRect in_window(control->mapTo(control->window(), shown.topLeft()), shown.size());
    return control->window()->rect().contains(in_window) && shown.height() == control->height() &&
           shown.width() >= shown_width;
}

QStringList unreachable_controls(AppFixture& f, const char* where) {
    QStringList missing;
    for (QWidget* w : f.app->findChildren<QWidget*>()) {
        bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QLineEdit*>(w);
        if (!control || !w->isVisible() || w->size().isEmpty()) continue;
        if (!reachable(w))
            missing << QString("%1: %2 %3 \"%4\"")
                           .arg(where, w->metaObject()->className(), w->objectName(),
                                qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString());
    }
    return missing;
}

// The widgets a layout places, its own and those of the layouts in it.
void placed_widgets(QLayout* layout, QList<QWidget*>& out) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) out << w;
        else if (QLayout* inner = item->layout()) placed_widgets(inner, out);
    }
}

// Pairs of shown widgets that one layout places over each other: a layout
// given less than its least size lays its widgets on top of one another.
QStringList overlapping_widgets(AppFixture& f, const char* where) {
    QStringList found;
    for (QWidget* parent : f.app->findChildren<QWidget*>()) {
        if (!parent->layout() || !parent->isVisible() || qobject_cast<QStackedWidget*>(parent)) continue;
        QList<QWidget*> placed;
        placed_widgets(parent->layout(), placed);
        for (int a = 0; a < placed.size(); ++a)
            for (int b = a + 1; b < placed.size(); ++b) {
                QWidget *first = placed[a], *second = placed[b];
                if (!first->isVisible() || !second->isVisible() || first->size().isEmpty() || second->size().isEmpty())
                    continue;
                if (first->geometry().intersects(second->geometry()))
                    found << QString("%1: %2 %3 over %4 %5")
                                 .arg(where, first->metaObject()->className(), first->objectName(),
                                      second->metaObject()->className(), second->objectName());
            }
    }
    return found;
}

// Shown buttons narrower than their text needs.
QStringList cut_buttons(QWidget* within, const char* where) {
    QStringList cut;
    for (QAbstractButton* b : within->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            cut << QString("%1: %2 \"%3\" %4 of %5 px").arg(where, b->objectName(), b->text()).arg(b->width()).arg(b->sizeHint().width());
    return cut;
}

// Each text the status line paints, with whether it was painted whole.
struct StatusPaints : QObject {
    QStringList cut;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* label = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Paint &&
            label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            cut << QString("\"%1\" in %2 px").arg(label->text()).arg(label->contentsRect().width());
        return false;
    }
};

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void every_text_fits_on_a_full_hd_screen() {
        QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        if (screen.width() < 1920 || screen.height() < 1080) QSKIP("needs a screen of at least 1920 x 1080");
        AppFixture f;
        open_and_zoom(f);
        // The legend's entries sit in its frame also in the drawing that moved it.
        const QCPLegend* legend = f.app->chart_tab->plot->legend;
        for (int i = 0; i < legend->itemCount(); ++i) QVERIFY(legend->outerRect().contains(legend->item(i)->outerRect()));
        QWidget* pane = f.app->findChild<QSplitter*>("main_split")->widget(0);
        int pane_width = pane->width();
        QStringList cut;
        for (const char* code : {"de", "en", "es"}) {
            switch_language(f, code);
            for (int tab : {0, 1}) {
                show_tab(f, tab, code);
                cut << cut_texts(f, code);
            }
            // The chart keeps its place whatever the language.
            QCOMPARE(pane->width(), pane_width);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }

    void the_status_line_is_painted_whole_while_there_is_room() {
        QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
        if (screen.width() < 1920) QSKIP("needs a screen of at least 1920 pixels across");
        AppFixture f;
        StatusPaints paints;
        f.app->top_bar->status_label->installEventFilter(&paints);
        // Each step paints a text longer than the one before, right after the
        // progress of the read or the store gave the line back.
        open_and_zoom(f);
        f.open(f.write("zweite.csv", flight_csv()));
        QVERIFY2(paints.cut.isEmpty(), qPrintable(paints.cut.join("\n")));
    }

    void the_controls_pane_needs_no_sideways_scrolling_and_its_divider_stays() {
        AppFixture f;
        open_and_zoom(f);
        auto* split = f.app->findChild<QSplitter*>("main_split");
        auto* pane = f.app->findChild<QScrollArea*>("controls_pane");
        // The user moves the divider a little to the right, by its handle.
        QSplitterHandle* handle = split->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(40, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(40, 0));
        AppFixture::settle();
        const QList<int> left_by_user = split->sizes();
        QStringList faults;
        for (const char* code : {"de", "en", "es"}) {
            switch_language(f, code);
            for (int tab : {1, 0, 2}) {
                show_tab(f, tab, code);
                if (split->sizes() != left_by_user)
                    faults << QString("%1 tab %2: divider moved to %3").arg(code).arg(tab).arg(split->sizes().first());
                if (pane->widget()->width() > pane->viewport()->width())
                    faults << QString("%1 tab %2: controls %3 px wide in a pane of %4")
                                  .arg(code).arg(tab).arg(pane->widget()->width()).arg(pane->viewport()->width());
                faults << cut_buttons(f.app.get(), code) << cut_texts(f, code, false);
                // The table's help wraps into two lines at most beside its choices.
                QLabel* help = f.app->table_tab->table_help_label;
                if (tab == 1 && help->height() > 2 * help->fontMetrics().lineSpacing() + 4)
                    faults << QString("%1: the table help is %2 px high").arg(code).arg(help->height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // The window system may size the window long after it was made (a busy
    // machine, a slow window manager): the divider under the chart then sits
    // where a quick start puts it, at 78 % of its pane, and stays where the
    // user drags it.
    void the_chart_divider_takes_its_place_however_late_the_window_is_sized() {
        QList<int> quick;
        {
            AppFixture f;
            quick = f.app->chart_tab->chart_split->sizes();
        }

        veltaro::test::TempDir dir;
        auto dialogs = std::make_shared<veltaro::test::ScriptedDialogs>();
        veltaro::ui::VeltaroApp late(veltaro::ui::AppEnvironment{(dir.path() / "veltaro.db").string(), dialogs});
        late.show();
        // Every start-up timer is due before the event loop first runs.
        QThread::msleep(400);
        QVERIFY(QTest::qWaitFor([&late] { return late.sized_for_startup() && late.chart_tab->chart_pane_placed(); }));
        AppFixture::settle();
        QSplitter* split = late.chart_tab->chart_split;
        QCOMPARE(split->sizes(), quick);
        // On a small screen the chart's least height holds the divider lower.
        if (quick[0] != int((quick[0] + quick[1]) * 0.78)) return;

        QSplitterHandle* handle = split->handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip - QPoint(0, 60));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 60));
        AppFixture::settle();
        QCOMPARE(split->sizes()[1], quick[1] + 60);
        late.showNormal();
        late.resize(late.width(), late.height() - 100);
        AppFixture::settle();
        const QList<int> resized = split->sizes();
        QVERIFY2(resized[0] + resized[1] < quick[0] + quick[1], "the window is smaller");
        QVERIFY2(resized[0] != int((resized[0] + resized[1]) * 0.78), "the divider went back to 78 %");
    }

    void nothing_overlaps_and_small_panes_scroll() {
        AppFixture f;
        open_and_zoom(f);
        QStringList faults;
        for (const char* code : {"de", "es"}) {
            switch_language(f, code);
            for (int tab : {0, 1, 2}) {
                show_tab(f, tab, code);
                faults << overlapping_widgets(f, code);
            }
            // The chart keeps its least size with the toolbar under it.
            auto* tab = f.app->chart_tab;
            if (tab->plot->height() < tab->plot->minimumHeight() || tab->plot->width() < tab->plot->minimumWidth())
                faults << QString("%1: the chart is squeezed to %2 x %3").arg(code).arg(tab->plot->width()).arg(tab->plot->height());
            if (tab->toolbar->geometry().top() < tab->plot->geometry().bottom())
                faults << QString("%1: the toolbar lies over the chart").arg(code);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void the_window_fits_the_screen_and_reaches_every_control() {
        AppFixture f;
        open_and_zoom(f);
        QScreen* screen = f.app->screen();
        // A window manager keeps a window at least at its minimum size, even maximized.
        QSize frame = f.app->frameGeometry().size() - f.app->size();
        QVERIFY2(screen->availableGeometry().size().expandedTo(f.app->minimumSize() + frame) ==
                     screen->availableGeometry().size(),
                 qPrintable(QString("minimum %1 x %2").arg(f.app->minimumWidth()).arg(f.app->minimumHeight())));
        QVERIFY2(screen->availableGeometry().contains(f.app->frameGeometry()),
                 qPrintable(QString("window %1 x %2 on a screen of %3 x %4")
                                .arg(f.app->frameGeometry().width())
                                .arg(f.app->frameGeometry().height())
                                .arg(screen->availableGeometry().width())
                                .arg(screen->availableGeometry().height())));
        bool spec_sizes_fit = screen->availableGeometry().width() >= 1400 && screen->availableGeometry().height() >= 900;
        if (spec_sizes_fit) QCOMPARE(f.app->minimumSize(), QSize(1380, 860));
        QStringList missing;
        for (const char* code : {"de", "es"}) {
            switch_language(f, code);
            for (int tab : {0, 1, 2}) {
                show_tab(f, tab, code);
                missing << unreachable_controls(f, code);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
