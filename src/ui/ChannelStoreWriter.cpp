/*
 * Saves channel definitions one write at a time, with at most one more waiting. save() starts a
 * write at once or puts it in waiting_, over one already there; ended() reports a failure and then
 * starts the waiting write. With A running, saving B and then C writes A and C.
 */
#include "ui/ChannelStoreWriter.h"

#include <cassert>

#include "core/channels/ChannelStore.h"

namespace veltaro::ui {

ChannelStoreWriter::ChannelStoreWriter(Failed failed, QObject* parent)
    : QObject(parent), failed_(std::move(failed)) {}

ChannelStoreWriter::~ChannelStoreWriter() {
    closing_ = true;
    finish();
}

void ChannelStoreWriter::save(std::string path, std::vector<ChannelDefinition> definitions,
                              const Translator& translator) {
    Write write{std::move(path), std::move(definitions), translator};
    if (job_.running()) {
        waiting_ = std::move(write);
        return;
    }
    start(std::move(write));
}

void ChannelStoreWriter::start(Write write) {
    assert(!job_.running());
    job_.start([write = std::move(write)] { save_channel_definitions(write.path, write.definitions, write.translator); },
               [this](std::exception_ptr failure) { ended(failure); });
}

void ChannelStoreWriter::ended(std::exception_ptr failure) {
    if (failure && !closing_) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            failed_(e);
        }
    }
    if (waiting_) {
        Write next = std::move(*waiting_);
        // Moving the value out leaves the optional engaged: without the reset busy() would stay
        // true and the next end would start yet another write.
        waiting_.reset();
        start(std::move(next));
    }
}

void ChannelStoreWriter::finish() {
    // Each wait delivers one write's end, which starts the one waiting.
    while (job_.running()) job_.wait();
}

} // namespace veltaro::ui
