#include "ui/table/TableTab.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include "core/Constants.h"

#include "ui/ElidedLabel.h"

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
void set_items_keeping(QComboBox* combo, const QStringList& items, const QString& keep) {
    QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    int i = combo->findText(keep);
    combo->setCurrentIndex(i >= 0 ? i : 0);
}
} // namespace

TableTab::TableTab(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setRowStretch(1, 1);

    auto* top = new QGridLayout();
    top->setColumnStretch(6, 1);
    view_label = new QLabel(this);
    mode_combo = make_combo(this, 16, "mode_combo");
    normal_view_label = new QLabel(this);
    normal_scope_combo = make_combo(this, 18, "normal_scope_combo");
    transposed_label = new QLabel(this);
    transpose_scope_combo = make_combo(this, 24, "transpose_scope_combo");
    table_note_label = new ElidedLabel(this);
    table_note_label->setObjectName("table_note_label");
    table_note_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* choices_row = new QHBoxLayout();
    choices_row->setSpacing(0);
    choices_row->addWidget(view_label);
    choices_row->addSpacing(6);
    choices_row->addWidget(mode_combo);
    choices_row->addSpacing(14);
    choices_row->addWidget(normal_view_label);
    choices_row->addSpacing(6);
    choices_row->addWidget(normal_scope_combo);
    choices_row->addSpacing(18);
    choices_row->addWidget(transposed_label);
    choices_row->addSpacing(8);
    choices_row->addWidget(transpose_scope_combo);
    choices_row->addSpacing(18);
    top->addLayout(choices_row, 0, 0, 1, 6, Qt::AlignLeft);
    top->setVerticalSpacing(6);

    auto* sampling = new QHBoxLayout();
    sampling->setSpacing(0);
    timepoints_label = new QLabel(this);
    points_combo = make_combo(this, 10, "points_combo");
    points_combo->addItems({"25", "50", "100", "200", "300", "500", "1000"});
    points_combo->setCurrentText(QString::number(DEFAULT_TRANSPOSE_POINTS));
    step_size_label = new QLabel(this);
    step_combo = make_combo(this, 10, "step_combo");
    for (int s : TRANSPOSE_SECONDS_OPTIONS) step_combo->addItem(QString::number(s));
    step_combo->setCurrentText(QString::number(DEFAULT_TRANSPOSE_STEP_SECONDS));
    seconds_label = new QLabel(this);
    // The help wraps onto a second line rather than lose its end: beside the
    // sampling combos and the two buttons it is wider than the tab in German.
    table_help_label = new QLabel(this);
    table_help_label->setObjectName("table_help_label");
    table_help_label->setWordWrap(true);
    QSizePolicy help_policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    help_policy.setHeightForWidth(true);
    table_help_label->setSizePolicy(help_policy);
    table_help_label->setMinimumWidth(table_help_label->fontMetrics().averageCharWidth() * 16);
    sampling->addWidget(timepoints_label);
    sampling->addSpacing(6);
    sampling->addWidget(points_combo);
    sampling->addSpacing(12);
    sampling->addWidget(step_size_label);
    sampling->addSpacing(4 + 6);
    sampling->addWidget(step_combo);
    sampling->addSpacing(6);
    sampling->addWidget(seconds_label);
    sampling->addSpacing(12);
    sampling->addWidget(table_help_label, 1);
    // The two buttons close the sampling row at its right end: sharing the row
    // with the help text lets that text give way first when the tab is narrow.
    export_table_button = new QPushButton(this);
    export_table_button->setObjectName("export_table_button");
    autofit_button = new QPushButton(this);
    autofit_button->setObjectName("autofit_button");
    sampling->addSpacing(18);
    sampling->addWidget(export_table_button);
    sampling->addSpacing(8);
    sampling->addWidget(autofit_button);
    top->addLayout(sampling, 1, 0, 1, 7);
    // The note has a row of its own across the tab, right-aligned: beside the
    // combos it had less than half the width, too little for its range and
    // counts even on a full-HD screen.
    table_note_label->setContentsMargins(24, 0, 0, 0);
    top->addWidget(table_note_label, 2, 0, 1, 7);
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

TableTab::Choices TableTab::choices() const {
    return {mode_combo->currentText(), normal_scope_combo->currentText(), transpose_scope_combo->currentText()};
}

void TableTab::retranslate(const Translator& t, const Choices& remembered) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    auto carried = [&t](const QString& text) {
        return QString::fromStdString(translated_mode(t, text.toStdString()));
    };
    view_label->setText(q("view"));
    normal_view_label->setText(q("normal_view"));
    transposed_label->setText(q("transposed"));
    timepoints_label->setText(q("timepoints"));
    step_size_label->setText(q("step_size"));
    seconds_label->setText(q("seconds"));
    table_help_label->setText(q("table_help"));
    export_table_button->setText(q("export_table"));
    autofit_button->setText(q("autofit_columns"));
    set_items_keeping(mode_combo, {q("table_mode_normal"), q("table_mode_transposed")}, carried(remembered.mode));
    set_items_keeping(normal_scope_combo, {q("scope_all_columns"), q("scope_plot_columns")},
                      carried(remembered.normal_scope));
    // The transposed view starts on the chart's values.
    set_items_keeping(transpose_scope_combo, {q("scope_plot_columns"), q("scope_all_numeric"), q("scope_all_columns")},
                      remembered.transpose_scope.isEmpty() ? q("scope_plot_columns") : carried(remembered.transpose_scope));
}

void TableTab::_update_table_control_states(bool transposed) {
    normal_scope_combo->setEnabled(!transposed);
    transpose_scope_combo->setEnabled(transposed);
}

} // namespace veltaro::ui
