#pragma once
// A follower of a file that a logger is still writing, whatever its kind: at
// each look the rows its appended complete records make, or why the file must
// be read again whole (AppendOutcome).
#include <cstdint>
#include <memory>
#include <string>

#include "core/data/AppendOutcome.h"
#include "core/data/Dataset.h"
#include "core/data/FileIdentity.h"
#include "core/data/FileMeta.h"

namespace veltaro {

class FileAppender {
public:
    virtual ~FileAppender() = default;
    // What was appended since the last poll; never throws (CsvAppender::poll, LogAppender::poll).
    virtual AppendOutcome poll() = 0;
    // Where the complete records read so far end, in bytes.
    virtual std::uint64_t offset() const = 0;
};

// The follower of `path` (a CSV file or a log, by its name) from a read of it
// whole that gave `data` (the file's own columns) with `meta` while the file
// was `identity`; none for a kind that is not followed (a workbook). For any
// thread; reads the file, may take as long as reading its head or, for a log,
// all of it once more. Never throws.
std::unique_ptr<FileAppender> make_file_appender(const std::string& path, const Dataset& data, const FileMeta& meta,
                                                 const FileIdentity& identity);

} // namespace veltaro
