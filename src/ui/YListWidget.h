#pragma once
#include <QListWidget>
#include <optional>

namespace veltaro::ui {

class VeltaroApp;

// The Y list: a click toggles one entry; the right button and the double click
// go to the window's handlers instead of Qt's default selection behaviour.
class YListWidget : public QListWidget {
    Q_OBJECT
public:
    YListWidget(VeltaroApp* app, QWidget* parent);
    // The entry nearest to a vertical position in the viewport; below the last
    // entry that is the last one; none on an empty list.
    std::optional<int> nearest_row(int y) const;
    // Selection changes made by the program, not by the user: no redraw.
    void set_selected_rows(const std::vector<int>& rows);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    VeltaroApp* app_;
};

} // namespace veltaro::ui
