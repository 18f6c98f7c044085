#pragma once
// Where the user's channel definitions are kept between sessions: a small
// JSON document beside the history, written atomically.
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/i18n/Translator.h"

namespace veltaro {

// channels.json in the folder of the history at `db_path`.
std::string channels_path_beside(const std::string& db_path);

// The definitions kept at `path`, in order; none when there is no file.
// Fails with a VeltaroError (channel_store_unreadable) when the file cannot be
// read or is not such a document; entries without a name or an expression
// are not definitions and are passed over.
std::vector<ChannelDefinition> load_channel_definitions(const std::string& path, const Translator& t);

// Writes `definitions` to `path` through AtomicFile: the file is replaced
// whole or left as it was. Fails with a VeltaroError (channel_store_failed)
// naming the path and the cause.
void save_channel_definitions(const std::string& path, const std::vector<ChannelDefinition>& definitions,
                              const Translator& t);

} // namespace veltaro
