/*
 * Draws events as vertical lines with short labels, and remembers each label's box so that a
 * tooltip can be looked up later. Painting goes in two passes: the first picks at most one event
 * per step of the search and draws its line, the second fits a text into the room before the next
 * line. The labels and the line count describe the last painting only, and new events empty them
 * until the plot paints again. Binary searches find the events, which must therefore stay sorted
 * by X.
 */
#include "ui/chart/EventMarkers.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "ui/chart/DevicePens.h"

namespace veltaro::ui {

namespace {
// A dashed slate line: no curve is dashed, and no curve takes this colour.
const QColor LINE_COLOUR(70, 70, 110, 170);
const QColor TEXT_COLOUR(50, 50, 85);
const QColor TEXT_FACE(255, 255, 255, 200);
constexpr double LINE_WIDTH = 1.0;
// A label says a few words at most; the rest is in its tooltip.
constexpr double MAX_LABEL_WIDTH = 130;
constexpr double TEXT_GAP = 3;
constexpr const char* LAYER = "events";

// The first event at or right of `x`.
std::size_t first_from(const std::vector<ChartEvent>& events, double x) {
    return std::size_t(std::lower_bound(events.begin(), events.end(), x,
                                        [](const ChartEvent& e, double v) { return e.x < v; }) -
                       events.begin());
}

QString layer_for(QCustomPlot* plot) {
    // The layer is made once per plot and found by name afterwards; of() relies on the same name.
    if (!plot->layer(LAYER)) plot->addLayer(LAYER, plot->layer("grid"), QCustomPlot::limAbove);
    return LAYER;
}
} // namespace

EventMarkers::EventMarkers(QCustomPlot* plot, QCPAxisRect* rect) : QCPLayerable(plot, layer_for(plot)), rect_(rect) {
    font_ = plot->font();
    font_.setPointSizeF(std::max(6.0, font_.pointSizeF() - 1));
}

EventMarkers* EventMarkers::of(const QCustomPlot& plot) {
    const QCPLayer* layer = plot.layer(LAYER);
    if (!layer) return nullptr;
    for (QCPLayerable* on : layer->children())
        if (auto* markers = qobject_cast<EventMarkers*>(on)) return markers;
    return nullptr;
}

void EventMarkers::set_events(std::vector<ChartEvent> events) {
    // first_from() searches by halves, so unsorted events would be skipped or drawn out of turn.
    assert(std::is_sorted(events.begin(), events.end(), [](const ChartEvent& a, const ChartEvent& b) { return a.x < b.x; }));
    events_ = std::move(events);
    labels_.clear();
    lines_ = 0;
}

QString EventMarkers::tooltip_at(const QPointF& pos) const {
    if (!visible()) return {};
    // Only a shortened label answers; one shown whole has nothing to add.
    for (const Label& label : labels_)
        if (label.shown != label.full && label.box.contains(pos)) return label.full;
    return {};
}

void EventMarkers::applyDefaultAntialiasingHint(QCPPainter* painter) const {
    applyAntialiasingHint(painter, mAntialiased, QCP::aeItems);
}

QRect EventMarkers::clipRect() const { return rect_->rect(); }

void EventMarkers::draw(QCPPainter* painter) {
    // Emptied before the early return, so a drawing without events leaves no old boxes for
    // tooltip_at() to hit.
    labels_.clear();
    lines_ = 0;
    QCPAxis* x_axis = rect_->axis(QCPAxis::atBottom);
    if (events_.empty() || !x_axis) return;
    const QRect area = rect_->rect();
    const QCPRange range = x_axis->range();

    // One line per pixel column: after an event, the search goes on right of its pixel.
    struct Line {
        double pixel;
        std::size_t event;
    };
    std::vector<Line> lines;
    for (std::size_t i = first_from(events_, range.lower); i < events_.size() && events_[i].x <= range.upper;) {
        const double pixel = std::round(x_axis->coordToPixel(events_[i].x));
        lines.push_back({pixel, i});
        // An event at pixel 10.4 is drawn at 10 and the search resumes at pixel 11, passing over
        // the events between without visiting them.
        const std::size_t next = first_from(events_, x_axis->pixelToCoord(pixel + 1));
        // Rounding can make the search land on this event again; i + 1 guarantees that the loop
        // moves on and ends.
        i = std::max(next, i + 1);
    }
    lines_ = int(lines.size());

    painter->setPen(device_pen(QPen(LINE_COLOUR, LINE_WIDTH, Qt::DashLine), painter));
    // Crisp on their pixel column, not smeared over two.
    painter->setAntialiasing(false);
    for (const Line& line : lines) painter->drawLine(QPointF(line.pixel, area.top()), QPointF(line.pixel, area.bottom()));

    painter->setFont(font_);
    const QFontMetricsF metrics(font_);
    // Room for less than one wide letter and the ellipsis gets no label, though its line is still
    // drawn.
    const double min_room = metrics.horizontalAdvance(QStringLiteral("W…"));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const double left = lines[k].pixel + TEXT_GAP;
        const double next = k + 1 < lines.size() ? lines[k + 1].pixel - TEXT_GAP : area.right();
        // With lines at pixels 100 and 160, left is 103 and next is 157, which leaves 157 - 103 -
        // 3 = 51 pixels for the text unless the rect ends sooner.
        const double room = std::min({MAX_LABEL_WIDTH, next - left - TEXT_GAP, area.right() - left});
        if (room < min_room) continue;
        const QString full = QString::fromStdString(events_[lines[k].event].text);
        const QString shown = metrics.elidedText(full, Qt::ElideRight, room);
        // Two pixels wider than the text, which is drawn inset by one on each side.
        const QRectF box(left, area.top() + TEXT_GAP, metrics.horizontalAdvance(shown) + 2, metrics.height());
        painter->setPen(Qt::NoPen);
        painter->setBrush(TEXT_FACE);
        painter->drawRect(box);
        painter->setPen(TEXT_COLOUR);
        painter->drawText(box.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, shown);
        labels_.push_back({box, shown, full});
    }
}

} // namespace veltaro::ui
