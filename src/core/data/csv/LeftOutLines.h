#pragma once
// Lines of a text file left out before the separator sniffer and the tokenizer
// see it: the lines above the header line (a title, a note) and a number of
// lines right after it (units). Lines end at LF, CRLF or a lone CR, quotes
// or not: the user counts the lines an editor shows.
#include <cstdint>
#include <string_view>

namespace veltaro {

struct LinesLeftOut {
    std::uint64_t before_header = 0;
    std::uint64_t after_header = 0;
    bool none() const { return before_header == 0 && after_header == 0; }
};

// Takes text piece by piece and hands on what is kept of it, as views into
// the pieces (never a copy).
class LeftOutLines {
public:
    explicit LeftOutLines(LinesLeftOut lines) : lines_(lines) {}

    // The next part of `text` to keep, with `text` moved past it and past the
    // left-out lines before it; empty once `text` holds nothing more to keep.
    std::string_view take(std::string_view& text);
    // Whether every line from here on is kept.
    bool passed() const { return all_kept_from_here() && !after_cr_; }

private:
    bool left_out(std::uint64_t line) const {
        return line < lines_.before_header ||
               (line > lines_.before_header && line - lines_.before_header <= lines_.after_header);
    }
    // Every line from `line_` on is kept: the header line and all after it
    // when none is skipped after it, else those after the skipped ones.
    bool all_kept_from_here() const {
        const bool past_leading = line_ >= lines_.before_header;
        return past_leading && (lines_.after_header == 0 || line_ > lines_.before_header + lines_.after_header);
    }

    LinesLeftOut lines_;
    std::uint64_t line_ = 0;  // the line the next character belongs to, from 0
    // The last line ended with a CR: an LF right after it still belongs to that line.
    bool after_cr_ = false;
};

} // namespace veltaro
