#pragma once
// --channel 'NAME=EXPRESSION': derived channels computed beside a file's
// columns for every subcommand that shows data.
#include <memory>
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/data/Dataset.h"
#include "core/i18n/Translator.h"
#include "core/timeline/TimelineCandidates.h"

namespace veltaro::cli {

// Takes --channel and its value at args[i] (advancing i); false for any other argument.
bool take_channel_option(const std::vector<std::string>& args, std::size_t& i,
                         std::vector<ChannelDefinition>& channels);

// `data` followed by one column per channel, in order, their column functions
// on the time line `x_label` (the preselected one when empty); `data` itself
// without channels. A channel that is not valid over the columns before it
// fails with a VeltaroError holding the message the window's dialog shows.
std::shared_ptr<const Dataset> with_channels(const std::shared_ptr<const Dataset>& data,
                                             const TimelineCandidates& candidates, std::string x_label,
                                             const std::vector<ChannelDefinition>& channels, const Translator& t);

} // namespace veltaro::cli
