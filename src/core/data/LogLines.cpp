/*
 * Collects the names that definition lines give to sensors and channels, and builds column names
 * from whatever is defined at the time of asking.
 */
#include "core/data/LogLines.h"

#include "core/data/LogTextLoader.h"

namespace veltaro::log_lines {

namespace {

std::string channel_placeholder(std::int64_t channel) { return "Ch" + std::to_string(channel); }

} // namespace

// Adding further sensors leaves the returned reference valid, so a caller may hold it for a whole
// line.
SensorState& Definitions::sensor(std::string_view id) {
    auto it = sensors_.find(id);
    if (it == sensors_.end()) it = sensors_.emplace(std::string(id), SensorState{}).first;
    return it->second;
}

void Definitions::define(const std::string_view (&f)[4], FieldCursor& rest) {
    std::int64_t channel = 0;
    if (!read_integer(f[2], channel)) return;
    SensorState& s = sensor(f[1]);
    // Columns cached under the old names would otherwise keep receiving values after a rename.
    s.column_of_channel.clear();
    if (channel == 0) {
        if (!f[3].empty()) {
            s.device = std::string(f[3]);
            if (device_seen_.insert(s.device).second) devices_.push_back(s.device);
        }
    } else {
        std::string_view unit;
        rest.next(unit);  // absent stays empty
        // Replaces the whole entry: a redefinition without a unit drops the earlier unit.
        s.channels[channel] = {f[3].empty() ? channel_placeholder(channel) : std::string(f[3]), std::string(unit)};
    }
    // Repeated definitions count too; LogAppender compares this total with the first read's.
    ++count_;
}

// With nothing defined, sensor "42" and channel 3 give "42 | Ch3".
std::string Definitions::column_name(const SensorState& s, std::string_view sensor_id, std::int64_t channel) {
    auto def = s.channels.find(channel);
    return LogTextLoader::_build_column_name(
        s.device.empty() ? sensor_id : std::string_view(s.device),
        def != s.channels.end() ? def->second.name : channel_placeholder(channel),
        def != s.channels.end() ? std::string_view(def->second.unit) : std::string_view());
}

} // namespace veltaro::log_lines
