// veltaro [FILE]: the window, opening FILE right after start when one is given.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/CommandLine.h"
#include "core/Error.h"
#include "core/i18n/Translator.h"
#include "ui/VeltaroApp.h"

namespace {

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
    // The toolkit has taken its own options out of argv by now. The rest stay
    // the file system's bytes: a file name need not be valid UTF-8.
    CommandLine request = veltaro::parse_command_line(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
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
        std::error_code ignored; // a path that cannot be made absolute is read as given
        std::filesystem::path absolute = std::filesystem::absolute(request.file, ignored);
        std::string path = absolute.empty() ? request.file : absolute.lexically_normal().string();
        QTimer::singleShot(0, window.get(), [w = window.get(), path] { w->load_native_path(path); });
    }
    return app.exec();
}
