#pragma once
// The flags of the language buttons, painted by the program itself so that no
// image files have to ship with it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace veltaro {

// The pixels of the flag of a language code as 0xRRGGBB, row by row
// (width * height values). "de" and "es" get their stripes; every other code
// gets the English design. Every flag has a one-pixel grey border.
std::vector<std::uint32_t> flag_pixels(std::string_view code, int width = 24, int height = 16);

} // namespace veltaro
