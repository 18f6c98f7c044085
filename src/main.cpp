// veltaro [FILE]: the window, opening FILE right after start when one is given.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "core/Error.h"
#include "core/i18n/Translator.h"
#include "ui/VeltaroApp.h"

namespace {
const char* const USAGE =
    "usage: veltaro [FILE]\n"
    "Opens the window; with FILE (CSV, Excel workbook or JETI log) that file is loaded at once.\n"
    "  --help     this text\n"
    "  --version  the version\n";
}

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veltaro %s\n", VELTARO_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltaro");
    QApplication::setApplicationVersion(VELTARO_VERSION);
    QApplication::setDesktopFileName("veltaro");
    QStringList args = QApplication::arguments();
    args.removeFirst();
    std::unique_ptr<veltaro::ui::VeltaroApp> window;
    try {
        window = std::make_unique<veltaro::ui::VeltaroApp>();
    } catch (const veltaro::VeltaroError& e) {
        // Without its history database the window cannot work; the message names
        // the file and the reason, and the file is left as it is. It goes to
        // stderr as well: on a platform without a screen nobody could close the
        // box, so there it is not shown and the program ends at once.
        std::fprintf(stderr, "veltaro: %s\n", e.what());
        const QString platform = QGuiApplication::platformName();
        if (platform != "offscreen" && platform != "minimal")
            QMessageBox::critical(nullptr, QString::fromStdString(veltaro::Translator("de").tr("error")),
                                  QString::fromStdString(e.what()));
        return 1;
    }
    window->show();
    if (!args.isEmpty()) {
        QString path = args.first();
        QTimer::singleShot(0, window.get(), [w = window.get(), path] { w->load_path(path); });
    }
    return app.exec();
}
