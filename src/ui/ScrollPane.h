#pragma once
// A pane that keeps its content at the content's own size and scrolls where
// the window is too small for it, so that a short or narrow screen reaches
// every control instead of cutting some off.
#include <QScrollArea>

namespace veltaro::ui {

class ScrollPane : public QScrollArea {
public:
    enum class Sideways {
        Never,       // the pane is never narrower than its content: only up and down
        WhenNarrow,  // both ways, where the pane is smaller than its content
    };
    // Takes ownership of `content`, which fills the pane whenever the pane is
    // larger than the content's minimum size.
    ScrollPane(QWidget* content, QWidget* parent, Sideways sideways = Sideways::WhenNarrow);
    // The width the pane asks for (plus room for a vertical scrollbar) instead
    // of its content's minimum, though never more than two fifths of its window,
    // so that a small screen leaves the rest its room.
    void prefer_width(int width) { preferred_width_ = width; }
    // The content's full minimum size plus room for a vertical scrollbar: with
    // that much room the pane never needs a horizontal one.
    QSize sizeHint() const override;
    // Sideways::Never: as wide as sizeHint's least width, so that no splitter
    // or layout squeezes the content into a sideways scroll.
    QSize minimumSizeHint() const override;

private:
    int scrollbar_room() const;
    Sideways sideways_;
    int preferred_width_ = 0;
};

} // namespace veltaro::ui
