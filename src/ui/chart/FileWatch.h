#pragma once
// Tells when a followed file may have changed: the file system's notice, and
// a timer that asks anyway (a notice can be missed: network file systems, a
// file replaced under its name, which the watcher stops watching). Each
// change is told at most once per interval, so a logger writing line by line
// costs one look per interval, not one per line.
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <string>

namespace veltaro::ui {

class FileWatch : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(QObject* parent);

    // Watches `path` (a native path), replacing any file watched before.
    void watch(const std::string& path);
    void stop();
    bool watching() const { return !path_.isEmpty(); }

    // The longest a change waits to be told; the fallback timer's interval.
    static constexpr int INTERVAL_MS = 250;

signals:
    // The file may have changed since the last time (or nothing did: the
    // fallback timer asks without a notice).
    void maybe_changed();

private:
    void on_notice();

    QFileSystemWatcher watcher_;
    QTimer fallback_;
    QString path_;
    bool notice_pending_ = false;
};

} // namespace veltaro::ui
