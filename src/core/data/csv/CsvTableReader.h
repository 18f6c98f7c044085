#pragma once
// Reading a whole CSV file in one encoding into a Dataset: separator detection
// on the first characters, tokenizing, typed columns, type normalization.
#include <string>

#include "core/data/Dataset.h"
#include "core/data/LoadControl.h"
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

struct CsvTable {
    Dataset data;  // already normalized
    char separator = ',';
};

// Throws TextReadError (open, read, decode) or CsvSyntaxError (unclosed quote,
// no content: "No columns to parse from file"), LoadCancelled when `control`'s
// flag is set. Reports progress through `control` as the file is read and its
// columns are finished.
CsvTable read_csv_table(const std::string& path, TextEncoding encoding, CsvTyping typing = CsvTyping::Direct,
                        const LoadControl& control = {});

// The separator of the file's first characters in this encoding, or "," when
// the sniffer finds none. Throws TextReadError.
char detect_csv_separator(const std::string& path, TextEncoding encoding);

} // namespace veltaro
