#pragma once
// The usage line of `veltaro-cli plot`, which veltaro-cli and the drawing
// program it starts both print.
namespace veltaro::cli {

inline constexpr const char* PLOT_USAGE =
    "plot [--lang L] [--sheet NAME] [--x LABEL] [--y NAME]... [--right NAME (also a --y)]... [--pane 'A,B']... "
    "[--xy 'X,Y[,COLOUR]'] [--range LEFT:RIGHT] [--size WxH] [--channel NAME=EXPRESSION]... FILE OUT.png|OUT.svg|OUT.pdf|OUT.json";

} // namespace veltaro::cli
