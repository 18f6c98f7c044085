/*
 * Builds the panel's widgets, turns the user's gestures into signals and refills its lists on
 * request. The Y list holds the names of listed_ first, at the same positions, then greyed entries
 * for channels not computed; reading the selection, the context menu and channel_at() all depend
 * on that order. Refills of the X box, the sheet box and the Y list run under a signal blocker,
 * while gestures carried out here emit y_selection_changed themselves once the list is up to date.
 * The labels, buttons and menu entries are created without text and get it from retranslate().
 */
#include "ui/ControlsPanel.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

#include "core/i18n/Catalogue.h"
#include "core/ylist/YListEntry.h"
#include "ui/FlowLayout.h"
#include "ui/YListWidget.h"

namespace veltaro::ui {

ControlsPanel::ControlsPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName("controls_frame");
    auto* g = new QGridLayout(this);
    // The label column keeps 8 pixels from the fields, the search field 8 from the check.
    g->setHorizontalSpacing(8);
    // Spare width goes to the fields' column and spare height to row 3, the Y list, so the other
    // rows keep their height when the panel grows.
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);

    x_axis_label = new QLabel(this);
    x_combo = new QComboBox(this);
    x_combo->setObjectName("x_combo");
    x_combo->setEditable(false);
    // Twenty characters wide whatever the file's column names: a long name must
    // not widen the panel and squeeze the chart.
    x_combo->setMinimumContentsLength(20);
    x_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Only a user's pick counts; filling the box from a load does not redraw.
    connect(x_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Keeps x_choice_ in step with the box by position. The bounds check passes over the index
        // -1 that an empty box reports.
        if (index >= 0 && std::size_t(index) < x_labels_.size()) x_choice_ = x_labels_[std::size_t(index)];
    });
    // On a pick Qt changes the current index before it emits activated, so x_choice() already
    // holds the new label when x_picked goes out.
    connect(x_combo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { emit x_picked(); });
    g->addWidget(x_axis_label, 0, 0, Qt::AlignLeft);
    g->addWidget(x_combo, 0, 1, 1, 3);

    // Shown only for a workbook of several sheets.
    sheet_label = new QLabel(this);
    sheet_combo = new QComboBox(this);
    sheet_combo->setObjectName("sheet_combo");
    sheet_combo->setEditable(false);
    connect(sheet_combo, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { emit sheet_picked(sheet_combo->itemText(index).toStdString()); });
    g->addWidget(sheet_label, 1, 0, Qt::AlignLeft);
    g->addWidget(sheet_combo, 1, 1, 1, 3);
    // With no names both sheet widgets start hidden, until a workbook with at least two sheets is
    // shown.
    show_sheets({}, {});

    y_search_label = new QLabel(this);
    y_search_entry = new QLineEdit(this);
    y_search_entry->setObjectName("y_search_entry");
    connect(y_search_entry, &QLineEdit::textChanged, this, &ControlsPanel::y_filter_changed);
    numeric_only_check = new QCheckBox(this);
    numeric_only_check->setObjectName("numeric_only_check");
    // Checked before the connection below is made, so that setting the default does not emit
    // y_filter_changed.
    numeric_only_check->setChecked(true);
    connect(numeric_only_check, &QCheckBox::toggled, this, &ControlsPanel::y_filter_changed);
    g->addWidget(y_search_label, 2, 0, Qt::AlignLeft);
    // The field and the switch share one cell: as columns of their own they
    // would make the grid give the field the width of the rows above it too.
    auto* search = new QHBoxLayout();
    search->setSpacing(8);
    search->addWidget(y_search_entry, 1);
    search->addWidget(numeric_only_check);
    g->addLayout(search, 2, 1, 1, 3);

    y_values_label = new QLabel(this);
    g->addWidget(y_values_label, 3, 0, Qt::AlignLeft | Qt::AlignTop);
    y_list = new YListWidget(this);
    y_list->setObjectName("y_list");
    // The user's own clicks and key presses in the list arrive this way. Code that changes the
    // selection under a blocker bypasses it and has to emit the signal itself where one is due.
    connect(y_list, &QListWidget::itemSelectionChanged, this, &ControlsPanel::y_selection_changed);
    connect(y_list, &YListWidget::context_menu_requested, this, &ControlsPanel::show_y_context_menu);
    connect(y_list, &YListWidget::double_clicked_at, this,
            [this](const QPoint& pos) { only_row(y_list->nearest_row(pos.y())); });
    g->addWidget(y_list, 3, 1, 1, 3);
    y_context_menu = new QMenu(this);
    // The row is looked up when the entry is triggered, not when the menu is built, so one menu
    // serves every row it is opened on.
    only_this_action_ = y_context_menu->addAction(QString(), this, [this] { only_row(context_y_index()); });
    add_action_ = y_context_menu->addAction(QString(), this, [this] { set_row_selected(context_y_index(), true); });
    remove_action_ =
        y_context_menu->addAction(QString(), this, [this] { set_row_selected(context_y_index(), false); });
    y_context_menu->addSeparator();
    select_all_action_ = y_context_menu->addAction(QString(), this, [this] { select_all(); });
    clear_action_ = y_context_menu->addAction(QString(), this, &ControlsPanel::clear_requested);
    y_context_menu->addSeparator();
    channel_add_action_ = y_context_menu->addAction(QString(), this, &ControlsPanel::channel_add_requested);
    channel_edit_action_ = y_context_menu->addAction(QString(), this, [this] {
        // Both the row and its channel are looked up again here: if the row has gone or holds no
        // channel, the entry does nothing.
        if (auto row = context_y_index(); row && channel_at(*row)) emit channel_edit_requested(channel_at(*row)->name);
    });
    channel_delete_action_ = y_context_menu->addAction(QString(), this, [this] {
        if (auto row = context_y_index(); row && channel_at(*row))
            emit channel_delete_requested(channel_at(*row)->name);
    });
    y_context_menu->addSeparator();
    event_column_menu_ = y_context_menu->addMenu(QString());

    // The selection buttons wrap onto a second line where the pane is narrow.
    auto* buttons = new FlowLayout(6);
    select_all_button = new QPushButton(this);
    invert_selection_button = new QPushButton(this);
    clear_selection_button = new QPushButton(this);
    select_all_button->setObjectName("select_all_button");
    invert_selection_button->setObjectName("invert_selection_button");
    clear_selection_button->setObjectName("clear_selection_button");
    connect(select_all_button, &QPushButton::clicked, this, [this] { select_all(); });
    connect(invert_selection_button, &QPushButton::clicked, this, [this] { invert_selection(); });
    connect(clear_selection_button, &QPushButton::clicked, this, &ControlsPanel::clear_requested);
    buttons->add(select_all_button);
    buttons->add(invert_selection_button);
    buttons->add(clear_selection_button);
    g->addLayout(buttons, 4, 1, 1, 3);

    selected_label = new QLabel(this);
    selected_preview = new QPlainTextEdit(this);
    selected_preview->setObjectName("selected_preview");
    selected_preview->setReadOnly(true);
    selected_preview->setWordWrapMode(QTextOption::WordWrap);
    // Four lines of text and 16 pixels for the surroundings: a line spacing of 15 gives 76 pixels.
    // Longer previews scroll instead of taking height from the Y list.
    selected_preview->setFixedHeight(selected_preview->fontMetrics().lineSpacing() * 4 + 16);
    g->addWidget(selected_label, 5, 0, Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(selected_preview, 5, 1, 1, 3);

    main_hint_label = new QLabel(this);
    main_hint_label->setWordWrap(true);
    main_hint_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    main_hint_label->setMinimumHeight(main_hint_label->fontMetrics().lineSpacing() * 3);
    // The tip wraps within the panel's width instead of setting it, and fills
    // its cell: the layout gives it the height its lines need at the cell's
    // width, so a narrower label would show its lines cut at top and bottom.
    QSizePolicy tip_policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    tip_policy.setHeightForWidth(true);
    main_hint_label->setSizePolicy(tip_policy);
    g->addWidget(main_hint_label, 6, 1, 1, 3);

    auto* exports = new FlowLayout(8);
    export_visible_button_left = new QPushButton(this);
    export_png_button_left = new QPushButton(this);
    export_visible_button_left->setObjectName("export_visible_button_left");
    export_png_button_left->setObjectName("export_png_button_left");
    connect(export_visible_button_left, &QPushButton::clicked, this, &ControlsPanel::export_visible_requested);
    connect(export_png_button_left, &QPushButton::clicked, this, &ControlsPanel::export_png_requested);
    exports->add(export_visible_button_left, FlowLayout::Place::Right);
    exports->add(export_png_button_left, FlowLayout::Place::Right);
    g->addLayout(exports, 7, 1, 1, 3);
}

void ControlsPanel::show_sheets(const std::vector<std::string>& names, const std::string& current) {
    QSignalBlocker block(sheet_combo);
    sheet_combo->clear();
    for (const std::string& name : names) sheet_combo->addItem(QString::fromStdString(name));
    // findText gives -1 when `current` is not among the names, which leaves the box without a
    // chosen sheet.
    sheet_combo->setCurrentIndex(sheet_combo->findText(QString::fromStdString(current)));
    const bool choice = names.size() > 1;
    sheet_label->setVisible(choice);
    sheet_combo->setVisible(choice);
}

// Puts the panel through each language and keeps the two maxima apart, so they may come from
// different languages: hints of 300 and 420 in one and 340 and 400 in another give a least width
// of 340 and a preferred one of 420.
ControlsPanel::Widths ControlsPanel::widths_for_every_language() {
    Widths widest;
    for (std::string_view code : LANGUAGES) {
        retranslate(Translator(std::string(code)));
        // The button rows keep their measured sizes until told the texts changed.
        for (QLayout* row : findChildren<QLayout*>()) row->invalidate();
        widest.least = std::max(widest.least, minimumSizeHint().width());
        widest.preferred = std::max(widest.preferred, sizeHint().width());
    }
    return widest;
}

void ControlsPanel::retranslate(const Translator& t) {
    auto q = [&t](const char* key) { return QString::fromStdString(t.tr(key)); };
    setTitle(q("controls"));
    x_axis_label->setText(q("x_axis"));
    sheet_label->setText(q("sheet_choice"));
    y_search_label->setText(q("search_y"));
    numeric_only_check->setText(q("numeric_only"));
    y_values_label->setText(q("y_values"));
    select_all_button->setText(q("only_visible"));
    invert_selection_button->setText(q("invert_selection"));
    clear_selection_button->setText(q("clear_selection"));
    selected_label->setText(q("selected"));
    main_hint_label->setText(q("hint_main"));
    export_visible_button_left->setText(q("export_visible_plot"));
    export_png_button_left->setText(q("export_png"));
    only_this_action_->setText(q("ctx_only_this_y"));
    add_action_->setText(q("ctx_add_y"));
    remove_action_->setText(q("ctx_remove_y"));
    select_all_action_->setText(q("only_visible"));
    clear_action_->setText(q("clear_selection"));
    // The texts for edit and delete are kept as templates rather than set on their actions, since
    // show_y_context_menu() fills in the channel's name each time the menu opens.
    channel_add_action_->setText(q("ctx_channel_add"));
    // The edit and delete entries name the channel the menu is opened on.
    channel_edit_text_ = t.tr("ctx_channel_edit");
    channel_delete_text_ = t.tr("ctx_channel_delete");
    event_column_menu_->setTitle(q("ctx_y_event_column"));
    event_none_text_ = q("ctx_y_event_none");
    // The "none" entry takes its text when the submenu is built, so a change of language has to
    // rebuild it.
    fill_event_column_menu();
}

void ControlsPanel::show_x_choices(std::vector<std::string> labels, const std::string& chosen) {
    QSignalBlocker block(x_combo);
    x_labels_ = std::move(labels);
    x_combo->clear();
    // Zero is the fallback when `chosen` is not offered. With labels "a" and "b", choosing "b"
    // gives 1 and choosing "c" gives 0. If a label occurs twice the last match wins, since the
    // loop runs to the end.
    std::size_t index = 0;
    for (std::size_t i = 0; i < x_labels_.size(); ++i) {
        x_combo->addItem(QString::fromStdString(x_labels_[i]));
        if (x_labels_[i] == chosen) index = i;
    }
    x_combo->setCurrentIndex(x_labels_.empty() ? -1 : int(index));
    // Set by hand because the blocker holds back the signal whose handler would otherwise do it.
    // An empty list has no first label, hence the separate case here and the index -1 above.
    x_choice_ = x_labels_.empty() ? std::string() : x_labels_[index];
}

std::vector<std::string> ControlsPanel::selected_y_columns() const {
    // By position among the listed names: an entry's text is only how it looks.
    std::vector<std::string> names;
    // Stops before the greyed entries, which have no counterpart in listed_ and would index past
    // its end.
    for (int i = 0; i < selectable_rows(); ++i)
        if (y_list->item(i)->isSelected()) names.push_back(listed_[std::size_t(i)]);
    return names;
}

void ControlsPanel::show_y_columns(std::vector<std::string> names, const std::vector<std::size_t>& selected) {
    // Replaced before the list is refilled: mark_channels() searches the new names and uses their
    // positions as rows of the list.
    listed_ = std::move(names);
    {
        QSignalBlocker block(y_list);
        y_list->clear();
        for (const std::string& name : listed_) y_list->addItem(QString::fromStdString(format_y_list_entry(name)));
        mark_channels();
    }
    // Selecting comes last, since clearing the list dropped the old entries together with their
    // selection. The positions in `selected` refer to the new names.
    select_y_rows(selected);
}

void ControlsPanel::show_channels(std::vector<ChannelListEntry> channels) {
    // The greyed entries of the previous call are taken off from the end until only the columns
    // remain: with 5 columns and 2 greyed entries, rows 6 and 5 go. takeItem hands over ownership,
    // so the entries are deleted here.
    channels_ = std::move(channels);
    QSignalBlocker block(y_list);
    while (y_list->count() > selectable_rows()) delete y_list->takeItem(y_list->count() - 1);
    // Each column is set back to plain first, so that one whose channel was removed or is no
    // longer computed loses its italics and tooltip.
    for (int i = 0; i < y_list->count(); ++i) {
        QListWidgetItem* item = y_list->item(i);
        QFont font = item->font();
        font.setItalic(false);
        item->setFont(font);
        item->setToolTip({});
    }
    mark_channels();
}

// Expects the list to hold exactly the columns of listed_, in order. Greyed entries still present
// would be added a second time, so both callers remove them first; they also hold the signal
// blocker.
void ControlsPanel::mark_channels() {
    for (const ChannelListEntry& c : channels_) {
        if (c.applied) {
            // A derived column reads like any column, in italics, its formula in the tooltip.
            auto at = std::find(listed_.begin(), listed_.end(), c.name);
            // A computed channel may be missing from the listed names. It is then passed over, not
            // added as a greyed entry.
            if (at == listed_.end()) continue;
            QListWidgetItem* item = y_list->item(int(at - listed_.begin()));
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setToolTip(c.tooltip);
            continue;
        }
        auto* item = new QListWidgetItem(QString::fromStdString(format_y_list_entry(c.name)));
        // Without flags the entry is neither enabled nor selectable, so clicking it does not
        // change the selection.
        item->setFlags(Qt::NoItemFlags);
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
        item->setToolTip(c.tooltip);
        y_list->addItem(item);
    }
}

// Returns a pointer into channels_, which holds only until show_channels() replaces that vector. A
// row outside the list gives null.
const ChannelListEntry* ControlsPanel::channel_at(int row) const {
    if (row < 0 || row >= y_list->count()) return nullptr;
    if (row >= selectable_rows()) {
        // The greyed entries follow the columns in the order of the channels not computed.
        int k = selectable_rows();
        // Computed channels do not advance k, as they have no greyed entry. With 3 columns and the
        // channels A (computed), B and C (not computed), row 3 is B and row 4 is C. This has to
        // count in the same order as mark_channels() adds them.
        for (const ChannelListEntry& c : channels_) {
            if (c.applied) continue;
            if (k++ == row) return &c;
        }
        return nullptr;
    }
    for (const ChannelListEntry& c : channels_)
        if (c.applied && c.name == listed_[std::size_t(row)]) return &c;
    return nullptr;
}

void ControlsPanel::select_y_rows(const std::vector<std::size_t>& rows) {
    std::vector<int> list_rows;
    for (std::size_t r : rows) list_rows.push_back(int(r));
    y_list->set_selected_rows(list_rows);
}

void ControlsPanel::show_selection_preview(const std::string& text) {
    selected_preview->setPlainText(QString::fromStdString(text));
}

void ControlsPanel::select_all() {
    std::vector<int> rows;
    for (int i = 0; i < selectable_rows(); ++i) rows.push_back(i);
    y_list->set_selected_rows(rows);
    // Emitted here because set_selected_rows() changes the list silently; select_y_rows() relies
    // on that same silence.
    emit y_selection_changed();
}

void ControlsPanel::invert_selection() {
    // The complement is collected in full before the list is touched. Of 4 columns with only row 1
    // selected, rows 0, 2 and 3 become the selection; greyed entries stay out of it.
    std::vector<int> rows;
    for (int i = 0; i < selectable_rows(); ++i)
        if (!y_list->item(i)->isSelected()) rows.push_back(i);
    y_list->set_selected_rows(rows);
    emit y_selection_changed();
}

void ControlsPanel::show_y_context_menu(const QPoint& pos_in_list, const QPoint& global_pos) {
    std::optional<int> row = y_list->nearest_row(pos_in_list.y());
    if (!row) return;
    // popup() below returns before the user chooses, so the row is remembered for the entries
    // triggered later.
    y_context_menu_index_ = *row;
    const bool column_entry = *row < selectable_rows();
    // Opening the menu on an unselected column makes it the only selected one, while opening it on
    // a selected column keeps a selection of several. A greyed entry leaves the selection as it
    // is.
    if (column_entry && !y_list->item(*row)->isSelected()) y_list->set_selected_rows({*row});
    // The selection entries stay visible but disabled on a greyed channel; the edit and delete
    // entries disappear altogether on a column that is not a channel.
    for (QAction* a : {only_this_action_, add_action_, remove_action_}) a->setEnabled(column_entry);
    const ChannelListEntry* channel = channel_at(*row);
    for (QAction* a : {channel_edit_action_, channel_delete_action_}) a->setVisible(channel != nullptr);
    if (channel) {
        const TrArgs name = {{"name", channel->name}};
        std::string edit, remove;
        fill_placeholders(channel_edit_text_, name, edit);
        fill_placeholders(channel_delete_text_, name, remove);
        channel_edit_action_->setText(QString::fromStdString(edit));
        channel_delete_action_->setText(QString::fromStdString(remove));
    }
    {
        QSignalBlocker block(y_list);
        // Moves only the current row to the entry; NoUpdate keeps the selection, which a plain
        // setCurrentRow would replace.
        y_list->setCurrentRow(*row, QItemSelectionModel::NoUpdate);
    }
    y_context_menu->popup(global_pos);
}

void ControlsPanel::show_event_columns(std::vector<std::string> eligible, std::string current) {
    event_eligible_ = std::move(eligible);
    event_column_ = std::move(current);
    fill_event_column_menu();
}

void ControlsPanel::fill_event_column_menu() {
    // "None" and then every text column of the data, the current one ticked;
    // without text columns there is nothing to choose.
    event_column_menu_->clear();
    event_column_menu_->setEnabled(!event_eligible_.empty());
    // An action group is exclusive by default, so ticking one entry unticks the one before it.
    auto* choices = new QActionGroup(event_column_menu_);
    auto add = [&](const QString& text, const std::string& name) {
        QAction* a = event_column_menu_->addAction(text);
        a->setCheckable(true);
        // The "none" entry carries an empty name and is therefore ticked when event_column_ is
        // empty. A current column that is not among the eligible ones leaves every entry unticked.
        a->setChecked(name == event_column_);
        choices->addAction(a);
        // The name is captured by value, because a later refill replaces the strings in
        // event_eligible_. Unlike toggled, triggered does not fire on setChecked, so building the
        // menu reports no pick.
        connect(a, &QAction::triggered, this, [this, name] { emit event_column_picked(name); });
    };
    add(event_none_text_, std::string());
    event_column_menu_->addSeparator();
    for (const std::string& name : event_eligible_) add(QString::fromStdString(name), name);
}

std::optional<int> ControlsPanel::context_y_index() const {
    // The index is empty until the menu has first been opened, and a refill may leave the list
    // shorter than the remembered row; both give no row, and the menu's handlers then do nothing.
    if (y_context_menu_index_ && *y_context_menu_index_ >= 0 && *y_context_menu_index_ < y_list->count())
        return y_context_menu_index_;
    return std::nullopt;
}

void ControlsPanel::only_row(std::optional<int> row) {
    // There is no row when a double click finds none in the list, or when the menu's row no longer
    // exists.
    if (!row) return;
    y_list->set_selected_rows({*row});
    emit y_selection_changed();
}

void ControlsPanel::set_row_selected(std::optional<int> row, bool selected) {
    if (!row) return;
    {
        // Adds or removes this one row and leaves the others alone. The blocker holds back the
        // list's own itemSelectionChanged, which is connected to y_selection_changed, so that the
        // signal goes out exactly once, from the line below, even if the row already had the
        // wanted state.
        QSignalBlocker block(y_list);
        y_list->item(*row)->setSelected(selected);
    }
    emit y_selection_changed();
}

} // namespace veltaro::ui
