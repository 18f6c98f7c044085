#pragma once
// Reading a whole CSV file in one encoding into a Dataset: separator detection
// on the first characters, tokenizing, typed columns, type normalization.
#include <string>

#include <optional>

#include "core/data/ColumnChoice.h"
#include "core/data/Dataset.h"
#include "core/data/DecimalMark.h"
#include "core/data/LoadControl.h"
#include "core/data/csv/LeftOutLines.h"
#include "core/data/csv/TextDecoding.h"

namespace veltaro {

enum class CsvTyping {
    // Columns are built in their final types while the file is read.
    Direct,
    // Every field is kept as text first, then the CSV kind rule and the type
    // normalization run over whole columns. Gives the same Dataset, slower; the
    // direct route falls back to it for a column whose first value misled it.
    TextThenNormalize,
};

// How a file is split for reading. The defaults suit every file; tests choose
// tiny sizes so that small files cross every kind of boundary.
struct CsvReadOptions {
    std::size_t threads = 0;  // 0: as many as the machine offers
    std::size_t decode_piece_bytes = std::size_t(1) << 20;
    // The first records, read alone: their values decide the columns' kinds
    // for every later piece.
    std::size_t head_bytes = std::size_t(256) << 10;
    // Text per thread in one block of pieces tokenized in parallel.
    std::size_t piece_bytes = std::size_t(256) << 10;
};

// What the user said about the file's text; the defaults read it as found.
struct CsvDialect {
    std::optional<char> separator;  // none: detected from the first characters kept
    // Either: each column takes the reading that converts more of it. A chosen
    // mark reads every column by it alone, through CsvTyping::TextThenNormalize.
    DecimalMark decimal = DecimalMark::Either;
    LinesLeftOut left_out;          // never seen by the sniffer or the tokenizer
};

struct CsvTable {
    Dataset data;  // already normalized
    char separator = ',';
    // Text of the first read tokenized on the reading thread instead of in
    // parallel pieces: the head, records no piece could start in, pieces whose
    // cut proved wrong. Tells the benchmarks and tests how much of a file ran
    // alone; the data never depend on it.
    std::uint64_t bytes_read_alone = 0;
};

// Throws TextReadError (open, read, decode) or CsvSyntaxError (unclosed quote,
// no content: "No columns to parse from file"), CsvCellLimitError after reading
// to the end a file whose table would pass max_text_table_cells (its columns are
// never built), LoadCancelled when `control`'s flag is set. Reports progress through `control` as the file is read and its
// columns are finished.
// The result does not depend on `options`. With `chosen`, the Dataset holds
// the columns it chooses (and any beyond the header) in file order, each as
// in the Dataset of every column; the others are tokenized, never built.
CsvTable read_csv_table(const std::string& path, TextEncoding encoding, CsvTyping typing = CsvTyping::Direct,
                        const LoadControl& control = {}, const CsvReadOptions& options = {},
                        const CsvDialect& dialect = {}, const ColumnChoice& chosen = {});

// The separator of the file's first characters in this encoding (those after
// the lines `left_out` names), or "," when the sniffer finds none. Throws
// TextReadError.
char detect_csv_separator(const std::string& path, TextEncoding encoding, const LinesLeftOut& left_out = {});

} // namespace veltaro
