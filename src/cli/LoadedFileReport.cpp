#include "cli/LoadedFileReport.h"

#include "cli/DatasetJson.h"
#include "cli/TimelineJson.h"

namespace veltaro::cli {

// The report's parts in output order. A further part is one more function
// taking the loaded file, and one more line here.
nlohmann::ordered_json loaded_file_report(const LoadedFile& file, std::optional<std::size_t> head) {
    nlohmann::ordered_json report = dataset_json(file, head);
    add_timeline_json(report, file);
    return report;
}

} // namespace veltaro::cli
