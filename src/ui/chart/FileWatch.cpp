#include "ui/chart/FileWatch.h"

#include <QFile>

namespace veltaro::ui {

FileWatch::FileWatch(QObject* parent) : QObject(parent) {
    fallback_.setInterval(INTERVAL_MS);
    connect(&fallback_, &QTimer::timeout, this, &FileWatch::maybe_changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { on_notice(); });
}

void FileWatch::watch(const std::string& path) {
    stop();
    path_ = QFile::decodeName(QByteArray::fromStdString(path));
    watcher_.addPath(path_);
    fallback_.start();
}

void FileWatch::stop() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    fallback_.stop();
    path_.clear();
    notice_pending_ = false;
}

void FileWatch::on_notice() {
    // A file replaced under its name is no longer watched: the new one is.
    if (!path_.isEmpty() && !watcher_.files().contains(path_)) watcher_.addPath(path_);
    if (notice_pending_ || path_.isEmpty()) return;
    notice_pending_ = true;
    // Lines written one after the other come as many notices: one look for them.
    QTimer::singleShot(INTERVAL_MS / 4, this, [this] {
        notice_pending_ = false;
        if (!path_.isEmpty()) emit maybe_changed();
    });
}

} // namespace veltaro::ui
