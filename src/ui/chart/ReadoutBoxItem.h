#pragma once
// The note box of the point-value readout with its arrow to the point. It is
// drawn over the whole chart widget, not clipped to the plot area, and placed
// at each drawing so that it stays whole inside the widget (beside its anchor,
// flipped to the left or below where the default side has no room); while its
// anchor lies outside the visible plot area it is not drawn at all. The box
// keeps 14 points from its anchor along both axes and an inner margin of 0.35
// times its font's size.
#include <QRectF>

#include <qcustomplot.h>

namespace veltaro::ui {

class ReadoutBoxItem : public QCPAbstractItem {
public:
    // Adds the item to `plot`, which owns it.
    explicit ReadoutBoxItem(QCustomPlot* plot);

    // The point the arrow ends at, in plot coordinates.
    QCPItemPosition* const anchor;

    void set_text(const QString& text) { text_ = text; }
    QString text() const { return text_; }
    // The box as it was last drawn, in widget pixels; empty when it was not drawn.
    QRectF drawn_box() const { return drawn_box_; }

    double selectTest(const QPointF& pos, bool only_selectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    QString text_;
    QFont font_;
    QRectF drawn_box_;
};

} // namespace veltaro::ui
