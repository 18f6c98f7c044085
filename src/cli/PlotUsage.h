#pragma once
// The usage line of `veltaro-cli plot`, which veltaro-cli and the drawing
// program it starts both print.
#include <string>

#include "cli/ImportOptions.h"

namespace veltaro::cli {

inline std::string plot_usage() {
    return std::string("plot [--lang L] ") + IMPORT_OPTIONS_USAGE +
           " [--x LABEL] [--y NAME]... [--right NAME (also a --y)]... [--pane 'A,B']... [--xy 'X,Y[,COLOUR]' [--equal-scales]] "
           "[--range LEFT:RIGHT] [--size WxH] [--channel NAME=EXPRESSION]... [--layout FILE] [--save-layout FILE] "
           "[--compare FILE2 [--align clock|start|offset:SECONDS|trigger:EXPR|trigger-falling:EXPR]]... "
           "FILE OUT.png|OUT.svg|OUT.pdf|OUT.json";
}

} // namespace veltaro::cli
