#pragma once
// What following a growing file gives at each look: the rows its appended
// complete records make, or why the file must be read again whole.
#include <optional>

#include "core/data/Dataset.h"

namespace veltaro {

// Why the file must be read again whole.
enum class FullReadReason {
    None,
    Shrunk,          // the file is shorter than what was read
    Replaced,        // another file under the path, or the bytes read changed
    OpenLastRecord,  // the read ended inside a line, which the writer went on with
    KindChange,      // an appended record would read otherwise in the whole file
    Unreadable,      // the appended bytes do not decode or take apart
};

struct AppendOutcome {
    // The appended records as rows (the current columns, in order); none when
    // no complete record was appended or the file must be read again.
    std::optional<Dataset> rows;
    FullReadReason read_whole = FullReadReason::None;
};

} // namespace veltaro
