/*
 * Paints a small flag into a pixel buffer and hands the buffer out. The language code picks one
 * painter, which lays filled rectangles over each other on a shared canvas, and the grey border
 * goes on last so that no stripe or cross covers it. The canvas clips every rectangle, so the
 * painters can use fixed offsets at small sizes too.
 */
#include "core/i18n/FlagImage.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace veltaro {

namespace {

// A canvas of filled rectangles: (x1, y1) to (x2, y2) covers columns x1..x2-1
// and rows y1..y2-1, clipped to the image; later rectangles paint over earlier.
class Canvas {
public:
    // Negative sizes become 0 before the buffer is sized; converted to size_t unclamped, they
    // would ask for a huge allocation.
    Canvas(int width, int height)
        : width_(std::max(width, 0)), height_(std::max(height, 0)),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

    void fill(int x1, int y1, int x2, int y2, std::uint32_t rgb) {
        x1 = std::clamp(x1, 0, width_);
        x2 = std::clamp(x2, 0, width_);
        y1 = std::clamp(y1, 0, height_);
        y2 = std::clamp(y2, 0, height_);
        // After clamping, a reversed or fully clipped span would give std::fill a range whose end
        // lies before its start. Reversed rows need no such test, as the loop below then does not
        // run.
        if (x1 >= x2) return;
        for (int y = y1; y < y2; ++y)
            std::fill(pixels_.begin() + index(x1, y), pixels_.begin() + index(x2, y), rgb);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // Moves the pixels out, so the canvas must not be painted on afterwards.
    std::vector<std::uint32_t> take() { return std::move(pixels_); }

private:
    std::ptrdiff_t index(int x, int y) const {
        return static_cast<std::ptrdiff_t>(y) * width_ + x;
    }

    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t BLACK = 0x000000;
constexpr std::uint32_t GERMAN_RED = 0xdd0000;
constexpr std::uint32_t GERMAN_GOLD = 0xffce00;
constexpr std::uint32_t SPANISH_RED = 0xaa151b;
constexpr std::uint32_t SPANISH_YELLOW = 0xf1bf00;
constexpr std::uint32_t UNION_BLUE = 0x012169;
constexpr std::uint32_t WHITE = 0xffffff;
constexpr std::uint32_t UNION_RED = 0xc8102e;
constexpr std::uint32_t BORDER_GREY = 0x808080;

void paint_german(Canvas& c) {
    const int w = c.width(), h = c.height(), s = h / 3;
    // The last stripe runs to h and takes the rows the division leaves over: at height 16, s is 5
    // and the stripes are 5, 5 and 6 rows high.
    c.fill(0, 0, w, s, BLACK);
    c.fill(0, s, w, 2 * s, GERMAN_RED);
    c.fill(0, 2 * s, w, h, GERMAN_GOLD);
}

void paint_spanish(Canvas& c) {
    const int w = c.width(), h = c.height();
    // Height 16 gives t = 4 and b = 12, so the yellow middle is 8 rows, twice each red stripe.
    const int t = std::max(3, h / 4), b = h - t;
    c.fill(0, 0, w, t, SPANISH_RED);
    c.fill(0, t, w, b, SPANISH_YELLOW);
    c.fill(0, b, w, h, SPANISH_RED);
}

// At button size the diagonals of the Union Jack would be a blur, so the
// design keeps the crosses and shows the edges as plain white bands.
void paint_english(Canvas& c) {
    const int w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
    c.fill(0, 0, w, h, UNION_BLUE);
    // Both white bars are drawn before both red ones, so the red cross is unbroken at the centre.
    // At width 24 white covers columns 9 to 14 and red 10 to 13, which leaves one white pixel on
    // each side.
    c.fill(cx - 3, 0, cx + 3, h, WHITE);
    c.fill(0, cy - 3, w, cy + 3, WHITE);
    c.fill(cx - 2, 0, cx + 2, h, UNION_RED);
    c.fill(0, cy - 2, w, cy + 2, UNION_RED);
    c.fill(0, 0, 4, h, WHITE);
    c.fill(w - 4, 0, w, h, WHITE);
}

void paint_border(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.fill(0, 0, w, 1, BORDER_GREY);
    c.fill(0, h - 1, w, h, BORDER_GREY);
    c.fill(0, 0, 1, h, BORDER_GREY);
    c.fill(w - 1, 0, w, h, BORDER_GREY);
}

} // namespace

std::vector<std::uint32_t> flag_pixels(std::string_view code, int width, int height) {
    Canvas canvas(width, height);
    if (code == "de")
        paint_german(canvas);
    else if (code == "es")
        paint_spanish(canvas);
    else
        paint_english(canvas);
    paint_border(canvas);
    return canvas.take();
}

} // namespace veltaro
