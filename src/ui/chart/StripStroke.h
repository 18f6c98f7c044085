#pragma once
// Stroking a line of many segments side by side. A curve in row order over
// many recordings keeps tens of thousands of points at one width (a few per
// pixel column and recording), and Qt's raster engine strokes a wide
// antialiased segment in microseconds: a third of a second for one such
// curve, on the user-interface thread. Here the plot area is cut into
// vertical strips; each strip's segments are stroked on the drawing pool onto
// an image of their own area, under the painter's clip, pen, hints and
// transform, and the images are then laid over the device in turn.
//
// The raster engine's coverage of a segment depends on the clip it is cut
// by, so a strip is never clipped to its own bounds: its image holds every
// pixel its segments reach, and only the painter's clip cuts them. Without
// antialiasing the pixels are those of the painter's own stroke; with it,
// where segments of two strips overlap, their blending rounds a level or a
// few of a channel differently.
#include <QRect>
#include <QVector>

#include <qcustomplot.h>

namespace veltaro::ui {

// Strokes `lines` as QCustomPlot's fast polyline does (one drawLine for each
// two consecutive points, a point with a NaN coordinate breaking the line)
// with `painter`'s pen, antialiasing and modes, and returns true. `layer_clip`
// is the rect the plot's layer clipped the painter to before the plottable's
// antialiasing was applied. Returns false, having drawn nothing, when the
// stroke could not be reproduced off the painter or would not gain from it:
// fewer segments than worth the images, a painter not on a raster image or
// pixmap, a pen other than a solid colour, a composition or opacity other than
// plain painting, a transform beyond antialiasing's half-pixel shift, a
// fractional device pixel ratio, or a clip other than `layer_clip`. Called on
// the painter's thread; waits for the pool.
bool stroke_in_strips(QCPPainter& painter, const QVector<QPointF>& lines, const QRect& layer_clip);

} // namespace veltaro::ui
