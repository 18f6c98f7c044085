/*
 * Gathers derived channels from the command line and appends them to a loaded dataset. Definitions
 * are parsed before any column is known, so their check against the file's names waits for
 * with_channels, which computes nothing until the whole list has passed.
 */
#include "cli/ChannelOption.h"

#include "cli/DatasetJson.h"
#include "core/Error.h"
#include "core/channels/ChannelEvaluation.h"
#include "core/timeline/ActiveViewBuilder.h"

namespace veltaro::cli {

bool take_channel_option(const std::vector<std::string>& args, std::size_t& i,
                         std::vector<ChannelDefinition>& channels) {
    if (args[i] != "--channel") return false;
    channels.push_back(definition_from_text(option_value(args, i)));
    return true;
}

std::shared_ptr<const Dataset> with_channels(const std::shared_ptr<const Dataset>& data,
                                             const TimelineCandidates& candidates, std::string x_label,
                                             const std::vector<ChannelDefinition>& channels, const Translator& t) {
    if (channels.empty()) return data;
    // Checked one by one as the dialog checks them: each sees the channels before it.
    std::vector<std::string> columns = data->names();
    for (const ChannelDefinition& c : channels) {
        const ChannelCheck check = check_definition(c, columns, columns, t);
        if (!check.valid) throw VeltaroError(check.message);
        columns.push_back(c.name);
    }
    if (x_label.empty()) x_label = preselected_timeline(candidates);
    // Deferred, so the view is built only if apply_channels asks for seconds. It captures locals
    // by reference and must not outlive this call.
    auto seconds = [&] { return channel_seconds(get_active_view(data, candidates, x_label)); };
    return apply_channels(data, channels, seconds).data;
}

} // namespace veltaro::cli
