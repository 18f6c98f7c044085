#pragma once
// Where CSV text may be cut into pieces that parse on their own, found without
// tokenizing it: after a line break that follows an even number of double
// quotes since the start of the text (a quoted field holds an even number of
// quotes once closed, its doubled quotes included). A quote that the tokenizer
// takes as a plain character (one inside an unquoted field) makes such a guess
// wrong; the reader checks every cut against the tokenizer's own state and
// joins the pieces again where a guess was wrong, so a guess costs speed only,
// never a different result.
#include <cstddef>
#include <string_view>
#include <vector>


namespace veltaro {

// Whether a record may start at `pos` (0 < pos < text.size()) as far as line
// breaks go: after LF, or after a CR that no LF follows (a CR LF pair is never cut).
inline bool after_line_break(std::string_view text, std::size_t pos) {
    const char before = text[pos - 1];
    return before == '\n' || (before == '\r' && text[pos] != '\n');
}

// The pieces of one block of text, each starting at such a cut: their starts,
// the first 0, then the end of the block, a rising list of at least two
// offsets. The block is the window, or with `to_last_cut` the window up to its
// last cut (the records after it may be incomplete; a window without any cut
// is taken whole). About `pieces` pieces of about equal size. Counting the
// quotes runs at several gigabytes a second: the reader does it on its own
// thread while the pool tokenizes the block before.
std::vector<std::size_t> block_piece_starts(std::string_view window, std::size_t pieces, bool to_last_cut);

// The same cut from nominal starts whose quote parity is known already (the
// quotes were counted where the text was read): `nominal` rises from 0 to
// window.size(), and inside_before[k] says whether the text before nominal[k]
// holds an odd number of quotes (its last entry: the whole window).
std::vector<std::size_t> piece_starts_from(std::string_view window, const std::vector<std::size_t>& nominal,
                                           const std::vector<char>& inside_before, bool to_last_cut);

} // namespace veltaro
