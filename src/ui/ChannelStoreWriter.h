#pragma once
// The kept channel definitions (channels.json) written off the window's
// thread. The file is small, but its atomic write waits for the disk, which on
// a busy machine takes from a few milliseconds to half a second: on the
// window's thread that stood between accepting a channel and seeing it drawn.
// Writes land in the order they were asked for. One asked for while another
// runs waits for it, and of those waiting only the newest is written: each
// write holds every definition, so it replaces the others whole.
#include <QObject>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/ChannelDefinition.h"
#include "core/i18n/Translator.h"
#include "ui/BackgroundJob.h"

namespace veltaro::ui {

class ChannelStoreWriter : public QObject {
public:
    // Called on the window's thread with what a write failed with (the
    // store's VeltaroError, whose message is the user's text).
    using Failed = std::function<void(const std::exception& failure)>;

    ChannelStoreWriter(Failed failed, QObject* parent);
    // Finishes every write asked for; a failure then goes unreported (the
    // window that would say it is going away).
    ~ChannelStoreWriter() override;

    // Writes `definitions` to `path` (save_channel_definitions) on a worker,
    // its messages in the language of `translator` now. Returns at once.
    void save(std::string path, std::vector<ChannelDefinition> definitions, const Translator& translator);
    // Whether a write asked for has not ended yet.
    bool busy() const { return job_.running() || waiting_.has_value(); }
    // Blocks until every write asked for has ended, failures reported.
    void finish();

private:
    struct Write {
        std::string path;
        std::vector<ChannelDefinition> definitions;
        Translator translator;
    };
    void start(Write write);
    void ended(std::exception_ptr failure);

    Failed failed_;
    BackgroundJob job_;
    std::optional<Write> waiting_;
    bool closing_ = false;
};

} // namespace veltaro::ui
