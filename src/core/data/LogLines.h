#pragma once
// The pieces of a JETI log's lines, shared by the reader of a whole log and the
// follower of one that grows: lines, fields, integers, the value groups of a
// data line and the definitions that name the columns. All of it reads text
// already decoded to UTF-8 and keeps no copy of it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/data/Values.h"

namespace veltaro::log_lines {

// Its values are events (alarms, flight phases), never measurements.
inline constexpr std::string_view EVENT_SENSOR = "0000000000";
// Time stamps beyond +-2^62 ms (146 million years) are not read: the distance
// between two accepted ones always fits the 64-bit Time_from_start_ms.
inline constexpr std::int64_t TIME_STAMP_LIMIT = std::int64_t(1) << 62;

// Lines split at LF, CR LF or CR, trimmed; lines that are then empty are skipped.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) { next_lf_ = find_lf(0); }

    // The share of the text passed so far, 0 to 1.
    double share_done() const { return text_.empty() ? 1.0 : double(std::min(pos_, text_.size())) / double(text_.size()); }

    bool next(std::string_view& line) {
        while (pos_ < text_.size()) {
            // The next LF is searched once and reused until passed, so a file
            // that ends its lines with CR alone stays linear.
            if (next_lf_ < pos_) next_lf_ = find_lf(pos_);
            std::size_t end = next_lf_;
            if (auto* cr = static_cast<const char*>(std::memchr(text_.data() + pos_, '\r', end - pos_)))
                end = std::size_t(cr - text_.data());
            std::string_view raw = text_.substr(pos_, end - pos_);
            pos_ = end + 1;
            if (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n') ++pos_;
            line = trim(raw);
            if (!line.empty()) return true;
        }
        return false;
    }

private:
    std::size_t find_lf(std::size_t from) const {
        auto* lf = static_cast<const char*>(std::memchr(text_.data() + from, '\n', text_.size() - from));
        return lf ? std::size_t(lf - text_.data()) : text_.size();
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t next_lf_ = 0;
};

// The trimmed ";"-separated fields of one line, taken one at a time so that a
// line of millions of fields never needs a list of them.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view line) : rest_(line) {}

    bool next(std::string_view& field) {
        if (done_) return false;
        std::size_t len = 0;
        while (len < rest_.size() && rest_[len] != ';') ++len;
        field = trimmed(rest_.substr(0, len));
        if (len == rest_.size()) done_ = true;
        else rest_.remove_prefix(len + 1);
        return true;
    }

private:
    // Fields are nearly always written without blanks; every character that
    // trim removes is at most ' ', so one look at both ends settles most.
    static std::string_view trimmed(std::string_view f) {
        if (f.empty() || (static_cast<unsigned char>(f.front()) > ' ' && static_cast<unsigned char>(f.back()) > ' '))
            return f;
        return trim(f);
    }

    std::string_view rest_;
    bool done_ = false;
};

enum class IntText { NotInteger, TooLarge, Integer };

// An optional sign and ASCII decimal digits, nothing else. Numbers outside the
// 64-bit range are told apart from texts that are no integer at all.
inline IntText parse_integer(std::string_view s, std::int64_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return IntText::NotInteger;
    std::uint64_t v = 0;
    if (s.size() - i <= 18) { // no number of 18 digits leaves the 64-bit range
        for (; i < s.size(); ++i) {
            unsigned d = unsigned(static_cast<unsigned char>(s[i])) - '0';
            if (d > 9) return IntText::NotInteger;
            v = v * 10 + d;
        }
        out = negative ? -std::int64_t(v) : std::int64_t(v);
        return IntText::Integer;
    }
    bool overflow = false;
    for (; i < s.size(); ++i) {
        unsigned d = unsigned(static_cast<unsigned char>(s[i])) - '0';
        if (d > 9) return IntText::NotInteger;
        if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) overflow = true;
        else v = v * 10 + d;
    }
    std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (overflow || v > limit) return IntText::TooLarge;
    out = negative ? std::int64_t(~v + 1) : std::int64_t(v);
    return IntText::Integer;
}

inline bool read_integer(std::string_view s, std::int64_t& out) { return parse_integer(s, out) == IntText::Integer; }

inline double power_of_ten(std::int64_t exponent) {
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent < 23) return exact[exponent];
    return exponent > 400 ? HUGE_VAL : std::pow(10.0, double(exponent));
}


// Unsigned 32-bit telemetry words back to their signed meaning.
inline std::int64_t to_signed_32(std::int64_t value) { return value > 2147483647 ? value - 4294967296 : value; }

// Takes one trimmed, non-empty line apart as a log is read: a comment goes to
// sink.comment(line), a definition (time stamp 0) to sink.definition(f, rest),
// a data line to sink.data(ts, f, rest), where f are the first four fields
// and rest the ones after them. A line of fewer than four fields, or whose
// time stamp is no integer within +-TIME_STAMP_LIMIT, says nothing.
template <class Sink>
void take_line(std::string_view line, Sink& sink) {
    if (line.front() == '#') return sink.comment(line);
    FieldCursor fields(line);
    std::string_view f[4];
    for (auto& field : f)
        if (!fields.next(field)) return;
    std::int64_t ts = 0;
    if (!read_integer(f[0], ts) || ts < -TIME_STAMP_LIMIT || ts > TIME_STAMP_LIMIT) return;
    if (ts == 0) sink.definition(f, fields);
    else sink.data(ts, f, fields);
}

// One value group of a data line (channel, value type, decimals, value) as
// the log means it.
struct GroupValue {
    enum class What : std::uint8_t { Skip, Event, Integer, Float };
    What what = What::Skip;
    std::int64_t channel = 0;
    std::int64_t integer = 0;  // Integer
    double number = 0.0;       // Float
    std::string_view event;    // Event: its text, possibly empty
};

// A group of `f`'s sensor (`events`: the event sensor): a value no integer is
// an event text; digits beyond the 64-bit range are no telemetry word and the
// group is skipped, as is one whose channel is no integer.
inline GroupValue read_group(const std::string_view (&g)[4], bool events) {
    GroupValue out;
    if (!read_integer(g[0], out.channel)) return out;
    std::int64_t raw = 0;
    const IntText value = events ? IntText::NotInteger : parse_integer(g[3], raw);
    if (value == IntText::NotInteger) {
        out.what = GroupValue::What::Event;
        out.event = g[3];
        return out;
    }
    if (value == IntText::TooLarge) return out;
    const std::int64_t v = to_signed_32(raw);
    std::int64_t decimals = 0;
    if (!read_integer(g[2], decimals)) decimals = 0;
    if (decimals > 0) {
        out.what = GroupValue::What::Float;
        out.number = double(v) / power_of_ten(decimals);
    } else {
        out.what = GroupValue::What::Integer;
        out.integer = v;
    }
    return out;
}

// Each value group of a data line whose first four fields are `f` (the
// first group's channel and type among them), the rest of it in `rest`.
template <class Each>
void for_each_group(const std::string_view (&f)[4], FieldCursor& rest, Each&& each) {
    std::string_view g[4] = {f[2], f[3], {}, {}};
    while (rest.next(g[2]) && rest.next(g[3])) {
        each(g);
        if (!(rest.next(g[0]) && rest.next(g[1]))) break;
    }
}

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct ChannelName {
    std::string name;
    std::string unit;
};

struct SensorState {
    std::string device;  // empty until a channel-0 definition names it
    std::unordered_map<std::int64_t, ChannelName> channels;
    // Channel -> column under the definitions in force, for the reader to
    // fill; any definition for the sensor clears it, since names may change
    // from there on.
    std::unordered_map<std::int64_t, std::uint32_t> column_of_channel;
};

// What the definition lines read so far name: each sensor's device and channels.
class Definitions {
public:
    SensorState& sensor(std::string_view id);
    // A definition line: its first four fields (time stamp 0, sensor, channel,
    // name) and, in `rest`, the unit. One whose channel is no integer defines nothing.
    void define(const std::string_view (&f)[4], FieldCursor& rest);
    // The column of `channel` of the sensor `s` (whose id is `sensor_id`) under
    // the definitions so far: "device | channel (unit)".
    static std::string column_name(const SensorState& s, std::string_view sensor_id, std::int64_t channel);
    // The devices named, in the order they were first named.
    const std::vector<std::string>& devices() const { return devices_; }
    std::int64_t count() const { return count_; }

private:
    std::unordered_map<std::string, SensorState, StringHash, std::equal_to<>> sensors_;
    std::vector<std::string> devices_;
    std::unordered_set<std::string> device_seen_;
    std::int64_t count_ = 0;
};

} // namespace veltaro::log_lines
