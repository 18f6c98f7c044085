#pragma once
#include <QListWidget>
#include <optional>

namespace veltaro::ui {

// The Y list: a click or Space toggles one entry; the right button and the
// double click are reported as signals instead of Qt's default selection
// behaviour. Only the selection is drawn: the current entry and the one under
// the pointer look like any other.
class YListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit YListWidget(QWidget* parent);
    // The entry nearest to a vertical position in the viewport; below the last
    // entry that is the last one; none on an empty list.
    std::optional<int> nearest_row(int y) const;
    // Selection changes made by the program, not by the user: no signal.
    void set_selected_rows(const std::vector<int>& rows);

signals:
    // The right button was pressed at `pos` (viewport coordinates; `global` on screen).
    void context_menu_requested(const QPoint& pos, const QPoint& global);
    // The left button was double-clicked at `pos` (viewport coordinates).
    void double_clicked_at(const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Space toggles the current entry alone; Qt's list would also start a
    // keyboard search for " " that moves on to, and selects, the next entry.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace veltaro::ui
