#pragma once
// A row of controls that wraps onto further lines where it is too narrow for
// them, instead of pushing its pane wider than the screen or cutting them.
// Where the row has room it looks like a box layout: items left to right, each
// at its preferred width, with one item taking the room left over, or the
// items marked for the right end pushed there.
#include <QLayout>
#include <vector>

namespace veltaro::ui {

class FlowLayout : public QLayout {
public:
    // How an item shares a line.
    enum class Place {
        Left,     // at its preferred width, after the one before it
        Stretch,  // takes what its line leaves over (at least its minimum width)
        Right,    // with the items after it, at the right end of its line
    };

    // `spacing` is the gap between neighbours on a line and between lines.
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void add(QWidget* widget, Place place = Place::Left);
    // A group (a label with its field) that never breaks across lines.
    void add(QLayout* group, Place place = Place::Left);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // One line of every item at its preferred width.
    QSize sizeHint() const override;
    // As wide as the widest item's minimum, as high as the lines need at that width.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out within `rect` (only measures when `apply` is false)
    // and returns the height the lines take.
    int arrange(const QRect& rect, bool apply) const;

    struct Entry {
        QLayoutItem* item;
        Place place;
    };
    std::vector<Entry> entries_;
    int gap_;
};

} // namespace veltaro::ui
