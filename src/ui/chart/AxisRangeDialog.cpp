/*
 * Lets the user type the limits of one axis, leave them to the chart or switch its scale, and
 * enables OK only while the entries can be used. The constructor fills the fields from the offer
 * and ties their change signals to check(), which judges the present entries afresh and leaves the
 * result in typed_. choice() merely reads that result, so it reflects the last check().
 */
#include "ui/chart/AxisRangeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/chart/AxisLimits.h"
#include "core/data/Values.h"
#include "ui/OkCancelButtons.h"

namespace veltaro::ui {

AxisRangeDialog::AxisRangeDialog(QWidget* parent, const AxisRangeOffer& offer, const Translator& t)
    : QDialog(parent), offer_(offer), tr_(t) {
    auto q = [&t](std::string_view key) { return QString::fromStdString(t.tr(key)); };
    setWindowTitle(q("axis_dialog_title"));
    setObjectName("axis_range_dialog");
    // Kept so that check() can tell an untouched field from an edited one. The comparison is by
    // text, so typing the offered text back counts as untouched again.
    offered_lower_ = QString::fromStdString(axis_limit_text(offer.shown.left, offer.datetime));
    offered_upper_ = QString::fromStdString(axis_limit_text(offer.shown.right, offer.datetime));

    auto* name = new QLabel(offer.axis_name, this);
    name->setObjectName("axis_name");
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    lower_edit = new QLineEdit(offered_lower_, this);
    lower_edit->setObjectName("axis_lower_edit");
    upper_edit = new QLineEdit(offered_upper_, this);
    upper_edit->setObjectName("axis_upper_edit");
    // Wide enough for a date-time with its fraction of a second.
    for (QLineEdit* edit : {lower_edit, upper_edit})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("2000-00-00 00:00:00.000000") + 12);
    automatic_check = new QCheckBox(q("axis_dialog_automatic"), this);
    automatic_check->setObjectName("axis_automatic_check");
    log_check = new QCheckBox(q("axis_dialog_log"), this);
    log_check->setObjectName("axis_log_check");
    log_check->setChecked(offer.logarithmic);
    log_check->setEnabled(offer.log_possible);
    log_check->setVisible(offer.log_possible);
    problem_label = new QLabel(this);
    problem_label->setObjectName("axis_problem_label");
    problem_label->setWordWrap(true);
    problem_label->setStyleSheet("color: #b00020;");

    auto* form = new QFormLayout();
    form->addRow(q("axis_dialog_lower"), lower_edit);
    form->addRow(q("axis_dialog_upper"), upper_edit);
    const OkCancelButtons buttons = make_ok_cancel_buttons(this);
    ok_button = buttons.ok;
    cancel_button = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(form);
    layout->addWidget(automatic_check);
    layout->addWidget(log_check);
    layout->addWidget(problem_label);
    layout->addWidget(buttons.box);

    connect(lower_edit, &QLineEdit::textChanged, this, [this] { check(); });
    connect(upper_edit, &QLineEdit::textChanged, this, [this] { check(); });
    // The fields are only disabled and keep their text, so clearing the box brings the typed
    // limits back and judges them again.
    connect(automatic_check, &QCheckBox::toggled, this, [this](bool on) {
        lower_edit->setEnabled(!on);
        upper_edit->setEnabled(!on);
        check();
    });
    connect(log_check, &QCheckBox::toggled, this, [this] { check(); });
    // The signals are connected after the first texts were set, so the opening state needs its own
    // check. With nothing edited typed_ then holds the shown limits: OK at once fixes the axis at
    // them and does not make it automatic.
    check();
}

void AxisRangeDialog::check() {
    typed_.reset();
    QString problem;
    const bool lower_as_offered = lower_edit->text() == offered_lower_;
    const bool upper_as_offered = upper_edit->text() == offered_upper_;
    // Another scale over the limits as they were frames the curves anew:
    // limits of a linear axis need not fit a logarithmic one.
    const bool scale_alone = log_check->isChecked() != offer_.logarithmic && lower_as_offered && upper_as_offered;
    if (!automatic_check->isChecked() && !scale_alone) {
        // An unchanged text stands for the exact limit shown now: a narrow
        // range may look the same at both ends in six digits.
        auto text_of = [this](const QLineEdit* edit, bool as_offered, double exact) {
            // With six digits 1000.001 and 1000.002 both read 1000, and the check would see an
            // empty range. Date-times go in as the text shown, since the check parses them as
            // such.
            return as_offered && !offer_.datetime ? float_text(exact) : edit->text().toStdString();
        };
        const AxisLimitsCheck verdict = check_axis_limits(text_of(lower_edit, lower_as_offered, offer_.shown.left),
                                                          text_of(upper_edit, upper_as_offered, offer_.shown.right),
                                                          offer_.datetime, log_check->isChecked());
        if (verdict.limits) {
            typed_ = *verdict.limits;
            // The check worked on text, which may have lost digits; the end left alone gets its
            // exact double back.
            if (lower_as_offered) typed_->left = offer_.shown.left;
            if (upper_as_offered) typed_->right = offer_.shown.right;
        } else {
            problem = QString::fromStdString(tr_.tr(verdict.problem, {{"text", verdict.offending}}));
        }
    }
    problem_label->setText(problem);
    problem_label->setVisible(!problem.isEmpty());
    ok_button->setEnabled(problem.isEmpty());
}

AxisRangeChoice AxisRangeDialog::choice() const {
    // Empty limits also result from a failed check; the disabled OK button is what keeps that case
    // apart from automatic.
    return {typed_, log_check->isChecked()};
}

} // namespace veltaro::ui
