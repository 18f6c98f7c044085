#pragma once
// The colours curves are drawn in, by their place in the drawing order.
#include <array>
#include <cstddef>
#include <string_view>

namespace veltaro {

// The usual ten-colour sequence of plotting tools, as #rrggbb.
inline constexpr std::array<std::string_view, 10> CURVE_COLOURS = {
    "#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

// The colour of the curve drawn `index`-th; the sequence starts over after ten.
inline constexpr std::string_view curve_colour(std::size_t index) { return CURVE_COLOURS[index % CURVE_COLOURS.size()]; }

} // namespace veltaro
