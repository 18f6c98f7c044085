#pragma once
// What the top bar shows in place of the status line while a file is read or
// stored: the file name with what happens to it, a progress bar and, while the
// work can be stopped, a Cancel button; under them a note for a refused request.
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace veltaro::ui {

class JobProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit JobProgressBar(QWidget* parent);

    // An empty bar and no note; the Cancel button only when `cancellable`.
    void begin(bool cancellable);
    // What the bar is busy with (the note stays).
    void set_text(const QString& text);
    // The share done, 0..1; a negative share shows a busy bar without an end.
    void set_fraction(double done);
    // Shown after the text until the next begin(); empty removes it.
    void set_note(const QString& note);
    void set_cancel_text(const QString& text);

    QLabel* text_label = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* cancel_button = nullptr;

signals:
    void cancel_requested();

private:
    void show_texts();

    QString text_, note_;
};

} // namespace veltaro::ui
