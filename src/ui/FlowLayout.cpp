/*
 * Places widgets and groups side by side and breaks them into lines by the width at hand.
 * Additions collect in entries_, whose items the layout owns. Both heightForWidth() and
 * setGeometry() go through arrange(), so the height reported to Qt and the placement that follows
 * obey the same line breaks. Items that report themselves empty, such as hidden widgets, take
 * neither width nor gap.
 */
#include "ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>
#include <cassert>

namespace veltaro::ui {

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// takeAt() gives null once entries_ is empty, which ends the loop. Deleting a widget's item leaves
// the widget to its parent.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// addChildWidget() gives the widget its parent; the new QWidgetItem belongs to entries_.
// QLayout::addWidget() would end in addItem() and lose the place.
void FlowLayout::add(QWidget* widget, Place place) {
    addChildWidget(widget);
    entries_.push_back({new QWidgetItem(widget), place});
    invalidate();
}

void FlowLayout::add(QLayout* group, Place place) {
    addChildLayout(group);
    entries_.push_back({group, place});
    invalidate();
}

void FlowLayout::addItem(QLayoutItem* item) { entries_.push_back({item, Place::Left}); }

int FlowLayout::count() const { return int(entries_.size()); }

// Qt walks a layout by counting up until it gets null, so an index past the end must be answered,
// not asserted.
QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[std::size_t(index)].item : nullptr;
}

// Ownership of the item passes to the caller.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = entries_[std::size_t(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const { return Qt::Horizontal; }

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const {
    int width = 0, height = 0;
    bool first = true;
    for (const Entry& e : entries_) {
        if (e.item->isEmpty()) continue;
        width += (first ? 0 : gap_) + e.item->sizeHint().width();
        height = std::max(height, e.item->sizeHint().height());
        first = false;
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const {
    int width = 0;
    for (const Entry& e : entries_)
        if (!e.item->isEmpty()) width = std::max(width, e.item->minimumSize().width());
    const QMargins m = contentsMargins();
    width += m.left() + m.right();
    return QSize(width, heightForWidth(width));
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Works in two passes: break into lines, then place each line. With width 300, gap 10 and items of
// 120, 100 and 90, the second ends at 230 and the third would end at 330, so it opens line two and
// line one has 70 left over.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int width = std::max(area.width(), 0);
    struct Placed {
        const Entry* entry;
        int width;
    };
    // Fills lines from the left; an item that does not fit beside the ones
    // before it (at its preferred width, a stretching one at its minimum)
    // starts the next line.
    std::vector<std::vector<Placed>> lines(1);
    int used = 0;
    for (const Entry& e : entries_) {
        if (e.item->isEmpty()) continue;
        const int least = e.item->minimumSize().width();
        const int wanted = e.place == Place::Stretch ? least : e.item->sizeHint().width();
        // The first item of a line is accepted at any width, as a further line would give it no
        // more room.
        const bool fits = lines.back().empty() || used + gap_ + wanted <= width;
        if (!fits) {
            lines.emplace_back();
            used = 0;
        }
        const int gap = lines.back().empty() ? 0 : gap_;
        // Matters for an item alone on a narrow line: wanting 200 with a minimum of 80, it gets
        // 150 of 150, but 80 of 60 and then sticks out.
        const int given = std::max(least, std::min(wanted, width - used - gap));
        lines.back().push_back({&e, given});
        used += gap + given;
    }

    int y = area.top();
    bool first_line = true;
    for (std::vector<Placed>& line : lines) {
        if (line.empty()) continue;
        int line_used = 0;
        for (const Placed& p : line) line_used += (line_used ? gap_ : 0) + p.width;
        const int leftover = std::max(0, width - line_used);
        // What the line leaves over goes to its stretching item, else before
        // its first right-hand item, else stays at the right end.
        auto stretch = std::find_if(line.begin(), line.end(), [](const Placed& p) { return p.entry->place == Place::Stretch; });
        int push_right = 0;
        // Only the first stretching item of a line grows. This must come before the heights are
        // measured, because a wrapping item's height depends on its final width.
        if (stretch != line.end()) stretch->width += leftover;
        else push_right = leftover;
        auto height_of = [](const Placed& p) {
            QLayoutItem* item = p.entry->item;
            return item->hasHeightForWidth() ? item->heightForWidth(p.width) : item->sizeHint().height();
        };
        int line_height = 0;
        for (const Placed& p : line) line_height = std::max(line_height, height_of(p));
        if (!first_line) y += gap_;
        first_line = false;
        int x = area.left();
        bool pushed = false;
        for (const Placed& p : line) {
            // The shift is applied once; the items after this one follow through x, whatever their
            // place.
            if (!pushed && p.entry->place == Place::Right) {
                x += push_right;
                pushed = true;
            }
            const int h = std::min(height_of(p), line_height);
            // Centres the item on its line: 20 high on a line of 30, it starts 5 lower.
            if (apply) p.entry->item->setGeometry(QRect(x, y + (line_height - h) / 2, p.width, h));
            x += p.width + gap_;
        }
        y += line_height;
    }
    const QMargins m = contentsMargins();
    // Measured from the area's top, so the result does not depend on where the rectangle lies.
    // Without visible items only the margins remain.
    return y - area.top() + m.top() + m.bottom();
}

} // namespace veltaro::ui
