#pragma once
// Following a CSV file that a logger is still writing: the records appended
// after the last complete one are read on their own and become rows of the
// current Dataset, each field read as the column it lands in reads it. A read
// of the whole file would give exactly those rows; wherever that cannot be
// promised from the appended fields alone (a field that could change a
// column's kind, a file cut short or replaced), the follower says the file
// must be read again whole, and why.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/AppendOutcome.h"
#include "core/data/Dataset.h"
#include "core/data/DecimalMark.h"
#include "core/data/FileAppender.h"
#include "core/data/FileIdentity.h"
#include "core/data/GrowingFile.h"
#include "core/data/FileMeta.h"
#include "core/data/TextEncoding.h"
#include "core/data/csv/LeftOutLines.h"

namespace veltaro {

class CsvAppender : public FileAppender {
public:
    // Follows `path` from a read of it whole that gave `data` (the file's own
    // columns) with `meta`, while the file was `identity`: the bytes read end
    // at identity.size. Reads the first records of the file again to learn
    // how each column reads its fields. Never throws: a file it cannot follow
    // from here says so at the first poll().
    CsvAppender(std::string path, const Dataset& data, const FileMeta& meta, const FileIdentity& identity);

    // What was appended since the last poll (or the read): the complete
    // records read as rows, after which the follower stands at their end; or
    // why the file must be read again whole (the follower then stays where it
    // was, and is made afresh after that read). Never throws. Reads only the
    // bytes after the last complete record, and a few before them.
    AppendOutcome poll() override;

    // Where the complete records read so far end, in bytes.
    std::uint64_t offset() const override { return file_.offset(); }

private:
    // How one column reads an appended field.
    enum class Reading : std::uint8_t {
        Direct,     // numbers as written
        Comma,      // numbers under the comma reading
        Either,     // numbers where both readings agree (the first records could not tell)
        Bool,       // true/false words
        Text,       // text that no reading turns into numbers
        Missing,    // no value yet: only empty fields
        Unknown,    // nothing can be appended to it
    };
    struct Follow {
        Reading reading = Reading::Unknown;
        Kind kind = Kind::Text;
        std::size_t rows = 0;   // rows so far
        std::size_t valid = 0;  // rows that hold a number (numeric columns)
    };
    void learn_readings(const Dataset& data);
    std::optional<Dataset> rows_of(const std::vector<std::vector<std::string>>& records) const;
    void count_rows(const Dataset& rows);

    GrowingFile file_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    char separator_ = ',';
    DecimalMark decimal_ = DecimalMark::Either;
    LinesLeftOut left_out_;
    std::vector<std::string> names_;
    std::vector<Follow> columns_;
};

} // namespace veltaro
