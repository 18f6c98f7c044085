#pragma once
// Which decimal mark numbers in a text file are written with.
#include <cstdint>

namespace veltaro {

enum class DecimalMark : std::uint8_t {
    // Each column by itself: whichever reading, "." or ",", converts more of
    // its cells (the type normalization's own rule).
    Either,
    // "." only: "1,5" is no number.
    Point,
    // "," only, "." a thousands separator: "1.500" is 1500.
    Comma,
};

} // namespace veltaro
