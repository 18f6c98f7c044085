#pragma once
// A real window on a temporary history database, with scripted dialogs.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "support/TempDir.h"
#include "ui/ControlsPanel.h"
#include "ui/TopBar.h"
#include "ui/VeltaroApp.h"
#include "ui/chart/ChartController.h"
#include "ui/chart/ChartTab.h"
#include "ui/imports/ImportsTab.h"
#include "ui/table/TableController.h"
#include "ui/table/TableTab.h"
#include "ui/support/ScriptedDialogs.h"

namespace veltaro::test {

struct AppFixture {
    TempDir dir;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<ui::VeltaroApp> app;

    AppFixture() { start(); }
    // A window on the same database, as a second start of the program would be.
    void start() {
        app = std::make_unique<ui::VeltaroApp>(ui::AppEnvironment{db_path(), dialogs});
        app->show();
        // Tests look at the window at the size it keeps, not the one it shows with.
        if (!QTest::qWaitFor([this] { return app->sized_for_startup(); }, 10'000))
            qWarning("the window did not take its start-up size");
        // Nor before the chart tab has put its divider, a quarter second after it was made.
        if (!QTest::qWaitFor([this] { return app->chart_tab->chart_pane_placed(); }, 10'000))
            qWarning("the chart tab did not put its divider");
        settle();
    }
    std::string db_path() const { return (dir.path() / "veltaro.db").string(); }
    // Opens a file through the open button and the (scripted) file dialog.
    void open(const std::string& path) {
        dialogs->open_answers.push_back(QString::fromStdString(path));
        QTest::mouseClick(app->top_bar->open_button, Qt::LeftButton);
        settle();
    }
    std::string write(const std::string& name, const std::string& bytes) const { return dir.write(name, bytes); }
    QString status() const { return app->top_bar->status_label->text(); }
    // Lets every window's background work (a read, a history store) end and
    // then the single-shot timers at idle time (zoom refresh, repaints) run.
    // Idle-time steps may start background work (a drop opens its file from
    // a timer), so this goes round until a settled window is idle.
    static void settle() {
        do {
            if (!QTest::qWaitFor([] { return !any_window_busy(); }, 60'000)) {
                qWarning("a window's background work did not end");
                return;
            }
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                QTest::qWait(1);
            }
        } while (any_window_busy());
    }
    static bool any_window_busy() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<ui::VeltaroApp*>(w); window && window->busy()) return true;
        return false;
    }
};

} // namespace veltaro::test
