/*
 * Keeps a row of text, bar and Cancel button in step with a job. Text and note are stored apart
 * and joined in one place, so either can change without losing the other. The button stops nothing
 * itself: its click goes out as cancel_requested for the owner to act on.
 */
#include "ui/JobProgressBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "ui/ElidedLabel.h"

namespace veltaro::ui {

namespace {
// The bar counts in thousandths: a share of 0.256 becomes step 256.
constexpr int BAR_STEPS = 1000;
constexpr int BAR_WIDTH = 160;
} // namespace

JobProgressBar::JobProgressBar(QWidget* parent) : QWidget(parent) {
    setObjectName("job_progress");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    text_label = new ElidedLabel(this);
    text_label->setObjectName("job_progress_text");
    text_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar = new QProgressBar(this);
    bar->setObjectName("job_progress_bar");
    bar->setRange(0, BAR_STEPS);
    bar->setFixedWidth(BAR_WIDTH);
    bar->setTextVisible(true);
    cancel_button = new QPushButton(this);
    cancel_button->setObjectName("job_cancel_button");
    connect(cancel_button, &QPushButton::clicked, this, &JobProgressBar::cancel_requested);
    row->addWidget(text_label, 1);
    row->addWidget(bar);
    row->addWidget(cancel_button);
}

void JobProgressBar::begin(bool cancellable) {
    // Only the note is cleared; the text stays, so it may be set before begin().
    note_.clear();
    show_texts();
    bar->setRange(0, BAR_STEPS);
    bar->setValue(0);
    cancel_button->setVisible(cancellable);
    cancel_button->setEnabled(cancellable);
}

void JobProgressBar::set_fraction(double done) {
    // A range of 0 to 0 makes QProgressBar show a busy bar. NaN goes this way too, as it cannot be
    // rounded to a step.
    if (done < 0 || std::isnan(done)) {
        bar->setRange(0, 0);
        return;
    }
    // Ends a busy spell by restoring the range.
    bar->setRange(0, BAR_STEPS);
    bar->setValue(int(std::lround(std::min(done, 1.0) * BAR_STEPS)));
}

void JobProgressBar::set_text(const QString& text) {
    text_ = text;
    show_texts();
}

void JobProgressBar::set_note(const QString& note) {
    note_ = note;
    show_texts();
}

void JobProgressBar::show_texts() { text_label->setText(note_.isEmpty() ? text_ : text_ + " | " + note_); }

void JobProgressBar::set_cancel_text(const QString& text) { cancel_button->setText(text); }

} // namespace veltaro::ui
