/*
 * Cuts each piece into line views and returns the kept ones; the line number and a pending CR
 * outlive the call, so lines and CRLF pairs may span pieces.
 */
#include "core/data/csv/LeftOutLines.h"

#include <cassert>

namespace veltaro {

std::string_view LeftOutLines::take(std::string_view& text) {
    while (!text.empty()) {
        if (after_cr_) {
            after_cr_ = false;
            if (text.front() == '\n') {
                assert(line_ > 0);
                std::string_view lf = text.substr(0, 1);
                text.remove_prefix(1);
                if (!left_out(line_ - 1)) return lf;
                continue;
            }
        }
        if (all_kept_from_here()) {
            std::string_view kept = text;
            text = {};
            return kept;
        }
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            // The line goes on in the next piece.
            std::string_view rest = text;
            // line_ stays unchanged, so the next piece continues this line.
            text = {};
            if (left_out(line_)) return {};
            return rest;
        }
        after_cr_ = text[end] == '\r';
        std::string_view line = text.substr(0, end + 1);
        text.remove_prefix(end + 1);
        const bool keep = !left_out(line_);
        ++line_;
        if (keep) return line;
    }
    return {};
}

} // namespace veltaro
