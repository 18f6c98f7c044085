#pragma once
// The CSV export form: UTF-8 with a byte-order mark (so spreadsheet programs
// pick the encoding), ";" between fields, a header line, "\r\n" line ends.
// A field is quoted when it holds ";", a double quote or a line break, with
// quotes doubled. Values are written in their text form so that reading the
// file back gives the same values: floats in the shortest round-trip text with
// ".", date-times as ISO text, true/false as True/False, missing as an empty field.
#include "core/data/AtomicFile.h"
#include "core/data/Dataset.h"

namespace veltaro {

// Throws std::runtime_error when the file cannot be written.
void write_csv(const Dataset& data, AtomicFile& out);

} // namespace veltaro
