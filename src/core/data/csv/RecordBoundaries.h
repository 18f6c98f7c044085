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

#include "core/WorkerPool.h"

namespace veltaro {

// Whether a record may start at `pos` (0 < pos < text.size()) as far as line
// breaks go: after LF, or after a CR that no LF follows (a CR LF pair is never cut).
inline bool after_line_break(std::string_view text, std::size_t pos) {
    const char before = text[pos - 1];
    return before == '\n' || (before == '\r' && text[pos] != '\n');
}

// The starts of about `pieces` pieces of about equal size, each at such a cut,
// the first at 0, then text.size() as the end of the last: a rising list of at
// least two offsets. Counts the quotes on the pool's threads. Text in which no
// cut is found is one piece.
std::vector<std::size_t> record_piece_starts(std::string_view text, std::size_t pieces, WorkerPool& pool);

// The first cut at or after `from` (from >= 1); text.size() when there is none.
std::size_t record_cut_after(std::string_view text, std::size_t from);

// The last cut of the text, taken as everything a block holds so far: records
// before it are complete. 0 when there is none.
std::size_t last_record_cut(std::string_view text);

} // namespace veltaro
