#pragma once
// Following a JETI log that a logger is still writing: the complete lines
// appended after the last one read become rows of the current Dataset, each
// value in the column of its sensor's channel, the others kept from the row
// before as a read of the whole log keeps them. A read of the whole file would
// give exactly those rows and the same FileMeta; wherever that cannot be
// promised from the appended lines alone (a definition, an event, a channel
// without a column yet, a time stamp not after the last row's, a file cut
// short or replaced), the follower says the file must be read again whole.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/AppendOutcome.h"
#include "core/data/Dataset.h"
#include "core/data/FileAppender.h"
#include "core/data/FileIdentity.h"
#include "core/data/FileMeta.h"
#include "core/data/GrowingFile.h"
#include "core/data/LogLines.h"

namespace veltaro {

class LogAppender : public FileAppender {
public:
    // Follows `path` from a read of it whole (LogTextLoader::load_log) that
    // gave `data` with `meta`, while the file was `identity`: the bytes read
    // end at identity.size. Reads those bytes once more for the definition
    // lines, which tell the column of each sensor's channel. Never throws: a
    // file it cannot follow from here says so at the first poll() after it grew.
    LogAppender(std::string path, const Dataset& data, const FileMeta& meta, const FileIdentity& identity);

    // What was appended since the last poll (or the read): the rows of the
    // complete lines, after which the follower stands at their end; or why the
    // file must be read again whole (the follower then stays where it was, and
    // is made afresh after that read). Never throws. Reads only the bytes after
    // the last complete line, and a few before them.
    AppendOutcome poll() override;

    // Where the complete lines read so far end, in bytes.
    std::uint64_t offset() const override { return file_.offset(); }

private:
    // How one measurement column takes an appended row.
    struct Measurement {
        bool integer = false;  // every row holds an integer of its own
        double last = 0.0;     // a float column's value in the last row, kept where a row brings none
    };
    struct Appended;
    // The columns and the last row of a read whole; false when `data` is not laid out as a log.
    bool learn(const Dataset& data, const FileMeta& meta);
    // The measurement column (from 0) that `channel` of the sensor `s` fills; NO_COLUMN for none.
    std::uint32_t column_for(log_lines::SensorState& s, std::string_view sensor_id, std::int64_t channel);
    std::optional<Dataset> rows_of(const Appended& appended);

    GrowingFile file_;
    std::string encoding_;
    log_lines::Definitions definitions_;
    // The data's columns: the fixed time columns, the Event column when there
    // is one, then one per channel, named as the definitions name them.
    std::vector<std::string> names_;
    std::size_t first_measurement_ = 0;
    bool has_events_ = false;
    std::vector<Measurement> measurements_;
    std::int64_t start_ms_ = 0;  // the first row's time stamp
    std::int64_t last_ms_ = 0;   // the last row's
    std::size_t rows_ = 0;
    // No comment has given the log a title yet: the next one would.
    bool untitled_ = false;
    FullReadReason broken_ = FullReadReason::None;
};

} // namespace veltaro
