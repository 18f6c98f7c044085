/*
 * Fills a form from a RunAlignmentSetup and turns its widgets back into a RunAlignment on request.
 * The constructor sets the fields, then checks the initial mode's button, and only then connects
 * the fields to their buttons. The widgets hold the choice themselves, so alignment() reads them
 * afresh at each call. What stands in the fields of a mode that is not chosen stays out of the
 * result.
 */
#include "ui/RunAlignmentDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <limits>

#include "ui/OkCancelButtons.h"

namespace veltaro::ui {

RunAlignmentDialog::RunAlignmentDialog(QWidget* parent, const RunAlignmentSetup& setup, const Translator& t)
    : QDialog(parent) {
    auto q = [&t](std::string_view key) { return QString::fromStdString(t.tr(key)); };
    setWindowTitle(QString::fromStdString(t.tr("align_dialog_title", {{"run", setup.run_label}})));
    auto* grid = new QGridLayout(this);
    // The four buttons share this dialog as parent, which makes them mutually exclusive without a
    // button group.
    clock_button = new QRadioButton(q("align_clock"), this);
    start_button = new QRadioButton(q("align_start"), this);
    offset_button = new QRadioButton(q("align_offset"), this);
    trigger_button = new QRadioButton(q("align_trigger"), this);
    offset_edit = new QDoubleSpinBox(this);
    // Decimals and range come before setValue, which rounds and clamps to them: 1.23456 becomes
    // 1.235, and under the spin box's default range a negative offset would become 0.
    offset_edit->setDecimals(3);
    offset_edit->setRange(-1e9, 1e9);
    offset_edit->setSuffix(" s");
    const RunAlignment& a = setup.initial;
    offset_edit->setValue(a.mode == AlignMode::Offset ? a.offset_seconds : setup.drawn_offset_seconds);
    trigger_edit = new QLineEdit(QString::fromStdString(a.trigger), this);
    trigger_edit->setPlaceholderText("[Current] > 5");
    edge_combo = new QComboBox(this);
    // alignment() reads the edge by position, so rising must stay item 0 and falling item 1.
    edge_combo->addItem(q("align_rising"));
    edge_combo->addItem(q("align_falling"));
    edge_combo->setCurrentIndex(a.edge == TriggerEdge::Falling ? 1 : 0);
    grid->addWidget(clock_button, 0, 0, 1, 3);
    grid->addWidget(start_button, 1, 0, 1, 3);
    grid->addWidget(offset_button, 2, 0);
    grid->addWidget(offset_edit, 2, 1, 1, 2);
    grid->addWidget(trigger_button, 3, 0);
    grid->addWidget(trigger_edit, 3, 1);
    grid->addWidget(edge_combo, 3, 2);
    grid->addWidget(make_ok_cancel_buttons(this).box, 4, 0, 1, 3);
    switch (a.mode) {
    case AlignMode::Clock: clock_button->setChecked(true); break;
    case AlignMode::Start: start_button->setChecked(true); break;
    case AlignMode::Offset: offset_button->setChecked(true); break;
    case AlignMode::Trigger: trigger_button->setChecked(true); break;
    }
    // Typing into a mode's field chooses that mode.
    connect(offset_edit, &QDoubleSpinBox::valueChanged, this, [this] { offset_button->setChecked(true); });
    // textEdited fires only for the user's edits, not for setText, whereas valueChanged also fires
    // for setValue.
    connect(trigger_edit, &QLineEdit::textEdited, this, [this] { trigger_button->setChecked(true); });
}

RunAlignment RunAlignmentDialog::alignment() const {
    RunAlignment a;
    // With no button checked the result is Start.
    a.mode = clock_button->isChecked()    ? AlignMode::Clock
             : offset_button->isChecked() ? AlignMode::Offset
             : trigger_button->isChecked() ? AlignMode::Trigger
                                           : AlignMode::Start;
    a.offset_seconds = a.mode == AlignMode::Offset ? offset_edit->value() : 0.0;
    if (a.mode == AlignMode::Trigger) {
        a.trigger = trigger_edit->text().trimmed().toStdString();
        a.edge = edge_combo->currentIndex() == 1 ? TriggerEdge::Falling : TriggerEdge::Rising;
    }
    return a;
}

} // namespace veltaro::ui
