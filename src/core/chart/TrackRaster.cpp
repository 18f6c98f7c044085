/*
 * Rasterises a joined track into a grid that holds, per pixel, the number of the last stretch
 * drawn over it. raster_track scales each drawable stretch to pixels and hands it to a Painter,
 * which clips it, walks it as a line and stamps the pen. Within one raster, painting in ascending
 * row order makes the latest stretch win by plain overwriting. Large tracks are split into
 * consecutive shares with a raster each, and these are merged by maximum, which gives the same
 * result as one pass.
 */
#include "core/chart/TrackRaster.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace veltaro {

namespace {

// Below this many stretches the rows are drawn on the calling thread.
constexpr std::size_t PARALLEL_STRETCHES = 100'000;
// Each thread's share has a raster of its own: a few are enough.
constexpr std::size_t MOST_SHARES = 8;

struct Point {
    double x, y;
};

// Cuts the segment a-b to the box [0, w] x [0, h] (Liang-Barsky); false when
// nothing of it lies inside.
bool clip(Point& a, Point& b, double w, double h) {
    // t runs from 0 at a to 1 at b, and each edge narrows the range t0 to t1 that lies inside.
    // With w = 10, a segment from (-5, 5) to (5, 5) gets t0 = 0.5 from the left edge and keeps t1
    // = 1, so it starts at (0, 5).
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {
        // Parallel to this edge: the segment is wholly on one side, and q tells which. This also
        // avoids a division by zero.
        if (p == 0) return q >= 0;
        const double t = q / p;
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    const bool inside = edge(-dx, a.x) && edge(dx, w - a.x) && edge(-dy, a.y) && edge(dy, h - a.y);
    if (!inside) return false;
    // Both new ends are measured from the old a, which the next line overwrites.
    const Point start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

class Painter {
public:
    Painter(std::uint32_t* pixels, const RasterArea& area) : pixels_(pixels), area_(area) {}

    // The stretch of rows `row` to `row + 1` from a to b in pixel coordinates.
    void stretch(Point a, Point b, std::uint32_t row) {
        if (!clip(a, b, area_.width, area_.height)) return;
        // Integer line walk that includes both end pixels; dy is kept negative so that err
        // balances the two directions. From (0, 0) to (3, 1) it puts (0, 0), (1, 0), (2, 1) and
        // (3, 1).
        int x0 = column(a.x), y0 = line(a.y);
        const int x1 = column(b.x), y1 = line(b.y);
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        // Shifted by one so that 0 can mean an untouched pixel.
        const std::uint32_t value = row + 1;
        for (;;) {
            put(x0, y0, value);
            if (x0 == x1 && y0 == y1) return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }

private:
    // Clipping lets a point lie exactly on the far edge: x = 100 in a width of 100 floors to
    // column 100, one past the end, and is pulled back to 99.
    int column(double x) const { return std::clamp(int(std::floor(x)), 0, area_.width - 1); }
    int line(double y) const { return std::clamp(int(std::floor(y)), 0, area_.height - 1); }
    void put(int x, int y, std::uint32_t value) {
        if (area_.pen <= 1) {
            pixels_[std::size_t(y) * std::size_t(area_.width) + std::size_t(x)] = value;
            return;
        }
        // A pen of 3 covers x - 1 to x + 1. An even pen has no middle pixel and reaches one
        // further right and down: 2 covers x to x + 1. Cutting to the area keeps the stamp from
        // running into the neighbouring row of pixels.
        const int from_x = std::max(0, x - (area_.pen - 1) / 2), to_x = std::min(area_.width - 1, x + area_.pen / 2);
        const int from_y = std::max(0, y - (area_.pen - 1) / 2), to_y = std::min(area_.height - 1, y + area_.pen / 2);
        for (int py = from_y; py <= to_y; ++py)
            for (int px = from_x; px <= to_x; ++px)
                pixels_[std::size_t(py) * std::size_t(area_.width) + std::size_t(px)] = value;
    }

    std::uint32_t* pixels_;
    const RasterArea& area_;
};

} // namespace

TrackRaster raster_track(const std::vector<double>& x, const std::vector<double>& y, const std::vector<std::uint8_t>& step,
                         const RasterArea& area, WorkerPool* pool) {
    assert(x.size() == y.size() && x.size() == step.size());
    assert(area.pen >= 1);
    TrackRaster out;
    if (area.width <= 0 || area.height <= 0) return out;
    out.width = area.width;
    out.height = area.height;
    const std::size_t pixels = std::size_t(area.width) * std::size_t(area.height);
    out.stretch.assign(pixels, 0);
    const bool spans = area.x_upper > area.x_lower && area.y_upper > area.y_lower;
    const std::size_t stretches = x.size() < 2 ? 0 : x.size() - 1;
    if (!spans || stretches == 0) return out;
    // Pixels per unit. Y is measured down from y_upper below, because pixel row 0 is the top.
    const double sx = area.width / (area.x_upper - area.x_lower), sy = area.height / (area.y_upper - area.y_lower);
    auto paint = [&](std::uint32_t* target, std::size_t begin, std::size_t end) {
        Painter painter(target, area);
        for (std::size_t i = begin; i < end; ++i) {
            // NaN would pass every comparison in clip and reach the conversion to int, which is
            // undefined for it.
            const bool drawn = step[i] != NO_COLOUR_STEP && std::isfinite(x[i]) && std::isfinite(y[i]) &&
                               std::isfinite(x[i + 1]) && std::isfinite(y[i + 1]);
            if (!drawn) continue;
            painter.stretch({(x[i] - area.x_lower) * sx, (area.y_upper - y[i]) * sy},
                            {(x[i + 1] - area.x_lower) * sx, (area.y_upper - y[i + 1]) * sy}, std::uint32_t(i));
        }
    };
    const std::size_t shares = pool && stretches >= PARALLEL_STRETCHES ? std::min(pool->threads(), MOST_SHARES) : 1;
    if (shares <= 1) {
        paint(out.stretch.data(), 0, stretches);
        return out;
    }
    // Each share draws its rows into its own raster; a later share holds later
    // rows, so the larger entry of a pixel is its latest stretch.
    std::vector<std::vector<std::uint32_t>> own(shares - 1);
    // Share 0 paints straight into the result, so only the others need a raster and the merge.
    pool->run(shares, [&](std::size_t k) {
        std::uint32_t* target = out.stretch.data();
        if (k > 0) {
            own[k - 1].assign(pixels, 0);
            target = own[k - 1].data();
        }
        // Stretches are split, not points, so the one joining two shares is drawn once. 250,000
        // stretches in 4 shares give share 1 the range 62,500 to 125,000.
        paint(target, stretches * k / shares, stretches * (k + 1) / shares);
    });
    // Split by pixels this time, so no two threads write the same entry. Entries 0, 62,501 and
    // 190,000 for one pixel leave 190,000.
    run_ranges(*pool, pixels, PARALLEL_STRETCHES, [&](std::size_t begin, std::size_t end) {
        for (const std::vector<std::uint32_t>& share : own)
            for (std::size_t p = begin; p < end; ++p) out.stretch[p] = std::max(out.stretch[p], share[p]);
    });
    return out;
}

} // namespace veltaro
