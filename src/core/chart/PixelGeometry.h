#pragma once
// Points and rectangles in the chart widget's pixels, y growing downwards.
namespace veltaro {

struct PixelPoint {
    double x = 0, y = 0;
};

// Edges count as inside.
struct PixelRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
    bool contains(PixelPoint p) const { return p.x >= left && p.x <= right() && p.y >= top && p.y <= bottom(); }
};

} // namespace veltaro
