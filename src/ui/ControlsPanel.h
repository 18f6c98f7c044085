#pragma once
// The controls panel left of the notebook: the X choice, the Y list with its
// search, switches and context menu, the preview of the selection and the two
// export buttons. It carries out the list's own selection gestures and reports
// every change as a signal; what a change redraws is the window's business.
#include <QGroupBox>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/i18n/Translator.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace veltaro::ui {

class YListWidget;

// A derived channel as the Y list shows it: computed for the current file
// (a marked entry among the columns) or not (a greyed entry after them).
struct ChannelListEntry {
    std::string name;
    bool applied = false;
    QString tooltip;  // the formula, or why it is not computed
};

class ControlsPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit ControlsPanel(QWidget* parent);
    void retranslate(const Translator& t);
    // The widths the panel takes in its widest language: the least that shows
    // every control whole (its button rows wrapped) and the one that keeps
    // each row on one line. It leaves the panel in the last language of
    // LANGUAGES, so the caller retranslates after it.
    struct Widths {
        int least = 0, preferred = 0;
    };
    Widths widths_for_every_language();

    // The chosen X axis: the label of a time-line candidate, taken by position
    // as the combo changes; empty while none is offered.
    const std::string& x_choice() const { return x_choice_; }
    // Offers the candidates' `labels` with `chosen` chosen (the first one when
    // it is not among them). No signal.
    void show_x_choices(std::vector<std::string> labels, const std::string& chosen);
    // The names of the selected Y entries, in list order.
    std::vector<std::string> selected_y_columns() const;
    // Refills the Y list with `names` and selects the entries at `selected`;
    // no signal, since the program, not the user, changed it.
    void show_y_columns(std::vector<std::string> names, const std::vector<std::size_t>& selected);
    // The derived channels the list marks (and, those not computed, adds
    // greyed after the columns) now and at every later refill. No signal.
    void show_channels(std::vector<ChannelListEntry> channels);
    // The channel of a list entry, marked or greyed; none for a file's column.
    const ChannelListEntry* channel_at(int row) const;
    // The names the list shows now, in list order.
    const std::vector<std::string>& listed_y_columns() const { return listed_; }
    // Selects exactly the entries at `rows`, without a signal.
    void select_y_rows(const std::vector<std::size_t>& rows);
    // The entry the Y context menu was opened on, while it is still in the list.
    std::optional<int> context_y_index() const;
    void show_selection_preview(const std::string& text);
    // The columns the Y list's menu offers as the event column (whether the
    // list shows them or not), and the one that is it now (empty for none).
    // No signal.
    void show_event_columns(std::vector<std::string> eligible, std::string current);
    // Offers the sheets of the current workbook with `current` chosen; the
    // choice shows only for two sheets or more. No signal.
    void show_sheets(const std::vector<std::string>& names, const std::string& current);

    QLabel* x_axis_label = nullptr;
    QComboBox* x_combo = nullptr;
    QLabel* sheet_label = nullptr;
    QComboBox* sheet_combo = nullptr;
    QLabel* y_search_label = nullptr;
    QLineEdit* y_search_entry = nullptr;
    QCheckBox* numeric_only_check = nullptr;
    QLabel* y_values_label = nullptr;
    YListWidget* y_list = nullptr;
    QMenu* y_context_menu = nullptr;
    QPushButton* select_all_button = nullptr;
    QPushButton* invert_selection_button = nullptr;
    QPushButton* clear_selection_button = nullptr;
    QLabel* selected_label = nullptr;
    QPlainTextEdit* selected_preview = nullptr;
    QLabel* main_hint_label = nullptr;
    QPushButton* export_visible_button_left = nullptr;
    QPushButton* export_png_button_left = nullptr;

signals:
    // The user picked an X axis (filling the box from a load does not count).
    void x_picked();
    // The user picked another sheet of the current workbook.
    void sheet_picked(const std::string& name);
    // The search text or the numeric-only switch changed.
    void y_filter_changed();
    // The user changed the Y selection: a click, a double click, a menu entry,
    // select all or invert.
    void y_selection_changed();
    void clear_requested();
    // The Y list's menu: a new channel, or a change to the one it was opened on.
    void channel_add_requested();
    void channel_edit_requested(const std::string& name);
    void channel_delete_requested(const std::string& name);
    void export_visible_requested();
    void export_png_requested();
    // The user chose the event column in the Y list's menu; empty: none.
    void event_column_picked(const std::string& name);

private:
    void select_all();
    void invert_selection();
    void show_y_context_menu(const QPoint& pos_in_list, const QPoint& global_pos);
    void only_row(std::optional<int> row);
    void set_row_selected(std::optional<int> row, bool selected);
    // Marks the channels among the listed entries and adds the greyed ones.
    void mark_channels();
    // The entries the selection gestures act on: the listed columns, not the greyed channels.
    int selectable_rows() const { return int(listed_.size()); }
    std::vector<std::string> x_labels_;
    std::string x_choice_;
    std::vector<std::string> listed_;
    std::vector<ChannelListEntry> channels_;
    QAction* channel_add_action_ = nullptr;
    QAction* channel_edit_action_ = nullptr;
    QAction* channel_delete_action_ = nullptr;
    std::string channel_edit_text_, channel_delete_text_;
    std::optional<int> y_context_menu_index_;
    QAction* only_this_action_ = nullptr;
    QAction* add_action_ = nullptr;
    QAction* remove_action_ = nullptr;
    QAction* select_all_action_ = nullptr;
    QAction* clear_action_ = nullptr;
    QMenu* event_column_menu_ = nullptr;
    QString event_none_text_;
    void fill_event_column_menu();
    std::vector<std::string> event_eligible_;
    std::string event_column_;
};

} // namespace veltaro::ui
