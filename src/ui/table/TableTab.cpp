#include "ui/table/TableTab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Constants.h"

#include "ui/ElidedLabel.h"
#include "ui/FlowLayout.h"

namespace veltaro::ui {

namespace {
QComboBox* make_combo(QWidget* parent, int width_chars, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setMinimumContentsLength(width_chars);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}
// A label and its field side by side, `gap` apart, as one item of a row.
QHBoxLayout* labelled(QWidget* label, QWidget* field, int gap) {
    auto* pair = new QHBoxLayout();
    pair->setSpacing(0);
    pair->addWidget(label);
    pair->addSpacing(gap);
    pair->addWidget(field);
    return pair;
}
// Fills `combo` with the labels of `values` and chooses `chosen` (the first
// entry when it is not among them).
template <typename Value, std::size_t N>
void show_values(QComboBox* combo, const std::array<Value, N>& values, Value chosen, const Translator& t,
                 std::string_view (*key)(Value)) {
    QSignalBlocker block(combo);
    combo->clear();
    int index = 0;
    for (std::size_t i = 0; i < N; ++i) {
        combo->addItem(QString::fromStdString(t.tr(key(values[i]))));
        if (values[i] == chosen) index = int(i);
    }
    combo->setCurrentIndex(index);
}
} // namespace

TableTab::TableTab(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setRowStretch(1, 1);

    // Two rows of controls that wrap where the tab is narrow: the view choices,
    // then the sampling choices, their help and the two buttons.
    auto* top = new QVBoxLayout();
    top->setSpacing(6);
    view_label = new QLabel(this);
    mode_combo = make_combo(this, 16, "mode_combo");
    normal_view_label = new QLabel(this);
    normal_scope_combo = make_combo(this, 18, "normal_scope_combo");
    transposed_label = new QLabel(this);
    transpose_scope_combo = make_combo(this, 24, "transpose_scope_combo");
    table_note_label = new ElidedLabel(this);
    table_note_label->setObjectName("table_note_label");
    table_note_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* choices_row = new FlowLayout(16);
    choices_row->add(labelled(view_label, mode_combo, 6));
    choices_row->add(labelled(normal_view_label, normal_scope_combo, 6));
    choices_row->add(labelled(transposed_label, transpose_scope_combo, 8));
    top->addLayout(choices_row);

    auto* sampling = new FlowLayout(12);
    timepoints_label = new QLabel(this);
    points_combo = make_combo(this, 10, "points_combo");
    points_combo->addItems({"25", "50", "100", "200", "300", "500", "1000"});
    points_combo->setCurrentText(QString::number(DEFAULT_TRANSPOSE_POINTS));
    step_size_label = new QLabel(this);
    step_combo = make_combo(this, 10, "step_combo");
    for (int s : TRANSPOSE_SECONDS_OPTIONS) step_combo->addItem(QString::number(s));
    step_combo->setCurrentText(QString::number(DEFAULT_TRANSPOSE_STEP_SECONDS));
    seconds_label = new QLabel(this);
    // The help takes the room beside the sampling choices and wraps there, in
    // at most two lines: where that is too little it takes a line of its own.
    table_help_label = new QLabel(this);
    table_help_label->setObjectName("table_help_label");
    table_help_label->setWordWrap(true);
    QSizePolicy help_policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    help_policy.setHeightForWidth(true);
    table_help_label->setSizePolicy(help_policy);
    sampling->add(labelled(timepoints_label, points_combo, 6));
    auto* step = labelled(step_size_label, step_combo, 10);
    step->addSpacing(6);
    step->addWidget(seconds_label);
    sampling->add(step);
    sampling->add(table_help_label, FlowLayout::Place::Stretch);
    // The two buttons close the sampling row at its right end.
    export_table_button = new QPushButton(this);
    export_table_button->setObjectName("export_table_button");
    autofit_button = new QPushButton(this);
    autofit_button->setObjectName("autofit_button");
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addWidget(export_table_button);
    buttons->addWidget(autofit_button);
    sampling->add(buttons, FlowLayout::Place::Right);
    top->addLayout(sampling);
    // The note has a row of its own across the tab, right-aligned: beside the
    // combos it had less than half the width, too little for its range and
    // counts even on a full-HD screen.
    table_note_label->setContentsMargins(24, 0, 0, 0);
    top->addWidget(table_note_label);
    grid->addLayout(top, 0, 0);
    grid->setVerticalSpacing(8);

    tree = new QTreeView(this);
    tree->setObjectName("tree");
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Heading clicks sort through the table's owner; the view's own sorting would
    // also make the headings unclickable, so it is switched off first.
    tree->setSortingEnabled(false);
    tree->header()->setSectionsClickable(true);
    tree->header()->setStretchLastSection(false);
    grid->addWidget(tree, 1, 0);
    _update_table_control_states(false);
}

void TableTab::retranslate(const Translator& t, const TableSettings& chosen) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    view_label->setText(q("view"));
    normal_view_label->setText(q("normal_view"));
    transposed_label->setText(q("transposed"));
    timepoints_label->setText(q("timepoints"));
    step_size_label->setText(q("step_size"));
    seconds_label->setText(q("seconds"));
    table_help_label->setText(q("table_help"));
    // Beside the choices only where two lines hold it.
    table_help_label->setMinimumWidth(table_help_label->fontMetrics().horizontalAdvance(table_help_label->text()) / 2 +
                                      table_help_label->fontMetrics().averageCharWidth() * 4);
    export_table_button->setText(q("export_table"));
    autofit_button->setText(q("autofit_columns"));
    show_values(mode_combo, MODES, chosen.mode, t, &table_mode_key);
    show_values(normal_scope_combo, NORMAL_SCOPES, chosen.normal_scope, t, &table_scope_key);
    show_values(transpose_scope_combo, TRANSPOSE_SCOPES, chosen.transpose_scope, t, &table_scope_key);
}

void TableTab::_update_table_control_states(bool transposed) {
    normal_scope_combo->setEnabled(!transposed);
    transpose_scope_combo->setEnabled(transposed);
}

} // namespace veltaro::ui
