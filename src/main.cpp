// veltaro [FILE]: the window, opening FILE right after start when one is given.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <memory>

#include "core/CommandLine.h"
#include "core/Error.h"
#include "core/i18n/Translator.h"
#include "ui/VeltaroApp.h"

namespace {

std::vector<std::string> arguments_of(const QStringList& all) {
    std::vector<std::string> out;
    for (qsizetype i = 1; i < all.size(); ++i) out.push_back(all[i].toLocal8Bit().toStdString());
    return out;
}

// Every action that can fail catches its own errors and reports them as the
// user's message. Anything that still escapes an event handler would end the
// program with the user's data on screen; here it is shown instead, and the
// window goes on.
class VeltaroApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "veltaro: %s\n", e.what());
            QMessageBox::critical(nullptr, QString::fromStdString(veltaro::Translator("de").tr("error")),
                                  QString::fromStdString(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    using veltaro::CommandLine;
    // Past a file-size limit a write fails with EFBIG and the export reports
    // it, instead of the signal ending the program with the user's data.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help and --version answer before the toolkit starts: they must work on
    // a terminal without a display.
    CommandLine early = veltaro::parse_command_line(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (early.action == CommandLine::Action::Help) {
        std::fputs(veltaro::COMMAND_LINE_USAGE, stdout);
        return 0;
    }
    if (early.action == CommandLine::Action::Version) {
        std::printf("veltaro %s\n", VELTARO_VERSION);
        return 0;
    }
    VeltaroApplication app(argc, argv);
    QApplication::setApplicationName("Veltaro");
    QApplication::setApplicationVersion(VELTARO_VERSION);
    QApplication::setDesktopFileName("veltaro");
    // The toolkit has taken its own options out of the arguments by now.
    CommandLine request = veltaro::parse_command_line(arguments_of(QApplication::arguments()));
    if (request.action == CommandLine::Action::UsageError) {
        std::fprintf(stderr, "veltaro: %s\n%s", request.error.c_str(), veltaro::COMMAND_LINE_USAGE);
        return 2;
    }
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
    if (!request.file.empty()) {
        // The window shows and stores the full path, whatever folder the program was started in.
        QString path = QFileInfo(QString::fromLocal8Bit(request.file.c_str())).absoluteFilePath();
        QTimer::singleShot(0, window.get(), [w = window.get(), path] { w->load_path(path); });
    }
    return app.exec();
}
