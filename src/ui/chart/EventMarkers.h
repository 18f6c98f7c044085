#pragma once
// The events of a drawing on one axis rect of a plot: at each event's X a thin
// vertical line over the whole rect and, at its top, a short text. They lie
// under the curves, so they never hide one; a text longer than the room up to
// the next line (or than a few words) is elided and tells its whole self as a
// tooltip. Events that fall into one pixel column draw one line, the first of
// them its text: a dense event column costs a line per pixel at most.
#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include <qcustomplot.h>

#include "core/chart/ChartEvents.h"

namespace veltaro::ui {

class EventMarkers : public QCPLayerable {
    Q_OBJECT
public:
    // Draws on `rect` of `plot` against the rect's bottom axis; the plot owns
    // the markers. The first markers of a plot make its "events" layer, over
    // the grid and under the curves.
    EventMarkers(QCustomPlot* plot, QCPAxisRect* rect);
    // The markers made on `plot`; null when it has none.
    static EventMarkers* of(const QCustomPlot& plot);

    // The events to draw, sorted by X (as chart_events gives them); the plot
    // is repainted by the caller.
    void set_events(std::vector<ChartEvent> events);
    void clear() { set_events({}); }
    const std::vector<ChartEvent>& events() const { return events_; }

    // A text as the last drawing wrote it, in widget pixels.
    struct Label {
        QRectF box;
        QString shown, full;
    };
    const std::vector<Label>& drawn_labels() const { return labels_; }
    int drawn_lines() const { return lines_; }
    // The whole text of an elided label under `pos`; empty elsewhere.
    QString tooltip_at(const QPointF& pos) const;

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    QRect clipRect() const override;
    void draw(QCPPainter* painter) override;

private:
    QCPAxisRect* rect_;
    std::vector<ChartEvent> events_;
    QFont font_;
    std::vector<Label> labels_;
    int lines_ = 0;
};

} // namespace veltaro::ui
