#pragma once
// Where a key lands on a linear horizontal axis, in the plot's pixels, and
// back: plain numbers, so the work that needs them runs on any thread.
namespace veltaro {

// The axis range [lower, upper] spread over `width` pixels from `left`, right
// to left when reversed. Worked out in the plot's own order of operations, so
// a key lands in the very column the plot draws it in.
struct KeyPixels {
    double lower = 0, upper = 1;
    double left = 0, width = 1;
    bool reversed = false;

    double pixel_of(double key) const {
        const double size = upper - lower;
        return reversed ? (upper - key) / size * width + left : (key - lower) / size * width + left;
    }
    double key_of(double pixel) const {
        const double size = upper - lower;
        return reversed ? -(pixel - left) / width * size + upper : (pixel - left) / width * size + lower;
    }
};

} // namespace veltaro
