#pragma once
// A pane that keeps its content at the content's own size and scrolls where
// the window is too small for it, so that a short or narrow screen reaches
// every control instead of cutting some off.
#include <QScrollArea>

namespace veltaro::ui {

class ScrollPane : public QScrollArea {
public:
    // Takes ownership of `content`, which fills the pane whenever the pane is
    // larger than the content's minimum size.
    ScrollPane(QWidget* content, QWidget* parent);
    // The content's full minimum size plus room for a vertical scrollbar: with
    // that much room the pane never needs a horizontal one.
    QSize sizeHint() const override;
};

} // namespace veltaro::ui
