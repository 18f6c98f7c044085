#include "core/data/LogAppender.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "core/data/LogTextLoader.h"
#include "core/data/TableLimits.h"
#include "core/data/TextEncoding.h"

namespace veltaro {

using namespace log_lines;

namespace {

// The columns every log starts with, in order.
constexpr const char* TIME_COLUMNS[] = {"Time_ms", "Time_s", "Time_from_start_ms", "Time_from_start_s", "Time_rel",
                                        "SampleIndex"};
constexpr std::size_t TIME_COLUMN_COUNT = std::size(TIME_COLUMNS);
// A channel whose name no column has.
constexpr std::uint32_t NO_COLUMN = std::numeric_limits<std::uint32_t>::max();

enum class Got : std::uint8_t { Nothing, Integer, Float };

// Only the definition lines, in file order.
struct DefinitionSink {
    Definitions& definitions;
    void comment(std::string_view) {}
    void definition(const std::string_view (&f)[4], FieldCursor& rest) { definitions.define(f, rest); }
    void data(std::int64_t, const std::string_view (&)[4], FieldCursor&) {}
};

} // namespace

// The appended lines as rows: per row its time stamp and, per measurement
// column, what the row's lines gave it (the last value wins, as in a whole read).
struct LogAppender::Appended {
    explicit Appended(LogAppender& f) : follower(f), width(f.measurements_.size()) {}
    LogAppender& follower;
    std::size_t width;  // measurement columns
    std::vector<std::int64_t> times;
    std::vector<Got> got;  // rows x width
    std::vector<std::int64_t> ints;
    std::vector<double> numbers;
    FullReadReason fault = FullReadReason::None;

    // A comment gives an untitled log its title; a definition may rename the columns.
    void comment(std::string_view) {
        if (follower.untitled_) fault = FullReadReason::KindChange;
    }
    void definition(const std::string_view (&)[4], FieldCursor&) { fault = FullReadReason::KindChange; }

    void data(std::int64_t ts, const std::string_view (&f)[4], FieldCursor& rest) {
        if (fault != FullReadReason::None) return;
        const bool first = times.empty();
        const std::int64_t last = first ? follower.last_ms_ : times.back();
        // A row read already would change, or the rows would be put in order anew.
        const bool earlier_row = ts < last || (first && ts == last);
        if (earlier_row) {
            fault = FullReadReason::KindChange;
            return;
        }
        if (first || ts > last) {
            times.push_back(ts);
            got.resize(got.size() + width, Got::Nothing);
            ints.resize(got.size(), 0);
            numbers.resize(got.size(), 0.0);
        }
        const std::size_t row = times.size() - 1;
        const bool events = f[1] == EVENT_SENSOR;
        SensorState* s = nullptr;
        for_each_group(f, rest, [&](const std::string_view (&g)[4]) {
            if (fault != FullReadReason::None) return;
            const GroupValue v = read_group(g, events);
            if (v.what == GroupValue::What::Skip) return;
            if (v.what == GroupValue::What::Event) {
                // An event changes the Event column (or makes one) and the event count.
                if (!v.event.empty()) fault = FullReadReason::KindChange;
                return;
            }
            if (!s) s = &follower.definitions_.sensor(f[1]);
            const std::uint32_t column = follower.column_for(*s, f[1], v.channel);
            if (column == NO_COLUMN) {
                fault = FullReadReason::KindChange;  // a channel that would make a new column
                return;
            }
            const std::size_t at = row * width + column;
            got[at] = v.what == GroupValue::What::Float ? Got::Float : Got::Integer;
            ints[at] = v.integer;
            numbers[at] = v.number;
        });
    }
};

LogAppender::LogAppender(std::string path, const Dataset& data, const FileMeta& meta, const FileIdentity& identity)
    : file_(std::move(path), identity) {
    if (!learn(data, meta)) {
        broken_ = FullReadReason::KindChange;
        return;
    }
    std::optional<std::string> text = read_file_range(file_.path(), 0, identity.size);
    if (!text || !decode_to_utf8(*text, encoding_)) {
        broken_ = FullReadReason::Unreadable;
        return;
    }
    DefinitionSink sink{definitions_};
    LineCursor lines(*text);
    std::string_view line;
    while (lines.next(line)) take_line(line, sink);
    // Other definitions than the read found: the file is no longer the one read.
    if (std::to_string(definitions_.count()) != meta_text(meta, "log_definition_count")) broken_ = FullReadReason::Replaced;
}

bool LogAppender::learn(const Dataset& data, const FileMeta& meta) {
    names_ = data.names();
    rows_ = data.row_count();
    const bool laid_out_as_a_log = rows_ > 0 && names_.size() >= TIME_COLUMN_COUNT;
    if (!laid_out_as_a_log) return false;
    for (std::size_t j = 0; j < TIME_COLUMN_COUNT; ++j)
        if (names_[j] != TIME_COLUMNS[j]) return false;
    // Measurement columns are named "device | channel": "Event" is the events' column.
    has_events_ = names_.size() > TIME_COLUMN_COUNT && names_[TIME_COLUMN_COUNT] == "Event";
    // Events normalized into another kind would have to be normalized again with the new rows.
    if (has_events_ && !data.column(TIME_COLUMN_COUNT).is_text()) return false;
    first_measurement_ = TIME_COLUMN_COUNT + (has_events_ ? 1 : 0);
    const Column& time_ms = data.column(0);
    start_ms_ = time_ms.int_values().front();
    last_ms_ = time_ms.int_values().back();
    for (std::size_t j = first_measurement_; j < names_.size(); ++j) {
        const Column& c = data.column(j);
        Measurement m;
        m.integer = c.kind() == Kind::Integer;
        if (!m.integer && c.kind() != Kind::Float) return false;
        if (!m.integer) m.last = c.float_values().back();
        measurements_.push_back(m);
    }
    untitled_ = meta_text(meta, "log_title") == "-";
    encoding_ = meta_text(meta, "encoding");
    return true;
}

std::uint32_t LogAppender::column_for(SensorState& s, std::string_view sensor_id, std::int64_t channel) {
    auto cached = s.column_of_channel.find(channel);
    if (cached != s.column_of_channel.end()) return cached->second;
    const std::string name = Definitions::column_name(s, sensor_id, channel);
    std::uint32_t column = NO_COLUMN;
    for (std::size_t j = first_measurement_; j < names_.size(); ++j)
        if (names_[j] == name) column = std::uint32_t(j - first_measurement_);
    s.column_of_channel.emplace(channel, column);
    return column;
}

AppendOutcome LogAppender::poll() {
    AppendOutcome out;
    GrowingFile::Growth growth = file_.grown();
    out.read_whole = growth.read_whole;
    if (out.read_whole != FullReadReason::None || growth.lines.empty()) return out;
    if (broken_ != FullReadReason::None) {
        out.read_whole = broken_;
        return out;
    }
    std::string text = growth.lines;
    // A byte-order mark stands only at the start, which was read already.
    const std::string_view encoding = encoding_ == "utf-8-sig" ? "utf-8" : std::string_view(encoding_);
    if (!decode_to_utf8(text, encoding)) {
        out.read_whole = FullReadReason::Unreadable;
        return out;
    }
    Appended appended(*this);
    LineCursor lines(text);
    std::string_view line;
    while (appended.fault == FullReadReason::None && lines.next(line)) take_line(line, appended);
    if (appended.fault != FullReadReason::None) {
        out.read_whole = appended.fault;
        return out;
    }
    const std::size_t k = appended.times.size();
    if (k > 0) {
        // The whole read refuses a table this large, and says so.
        const std::uint64_t cells = std::uint64_t(rows_ + k) * measurements_.size();
        if (cells > MAX_TABLE_CELLS) {
            out.read_whole = FullReadReason::KindChange;
            return out;
        }
        std::optional<Dataset> rows = rows_of(appended);
        if (!rows) {
            out.read_whole = FullReadReason::KindChange;
            return out;
        }
        out.rows = std::move(rows);
        rows_ += k;
        last_ms_ = appended.times.back();
    }
    file_.take(growth.lines, growth.now);
    return out;
}

// The rows as a read of the whole log lays them out; none when a column would
// read otherwise with them (an integer column given a row without an integer
// of its own). On success the float columns' last values move on.
std::optional<Dataset> LogAppender::rows_of(const Appended& a) {
    const std::size_t k = a.times.size(), width = measurements_.size();
    std::vector<Column> columns;
    columns.reserve(names_.size());
    std::vector<std::int64_t> time_ms(k), from_start_ms(k), sample_index(k);
    std::vector<double> time_s(k), from_start_s(k);
    TextColumnBuilder rel;
    rel.reserve(k, k * 13);
    for (std::size_t i = 0; i < k; ++i) {
        const std::int64_t ts = a.times[i];
        time_ms[i] = ts;
        time_s[i] = double(ts) / 1000.0;
        from_start_ms[i] = ts - start_ms_;
        from_start_s[i] = double(ts - start_ms_) / 1000.0;
        sample_index[i] = std::int64_t(rows_ + i) + 1;
        rel.add_text(LogTextLoader::_format_relative_time(ts));
    }
    columns.push_back(Column::integers(TIME_COLUMNS[0], std::move(time_ms)));
    columns.push_back(Column::floats(TIME_COLUMNS[1], std::move(time_s)));
    columns.push_back(Column::integers(TIME_COLUMNS[2], std::move(from_start_ms)));
    columns.push_back(Column::floats(TIME_COLUMNS[3], std::move(from_start_s)));
    columns.push_back(rel.finish(TIME_COLUMNS[4]));
    columns.push_back(Column::integers(TIME_COLUMNS[5], std::move(sample_index)));
    if (has_events_) {
        TextColumnBuilder events;
        for (std::size_t i = 0; i < k; ++i) events.add_missing();
        columns.push_back(events.finish("Event"));
    }
    std::vector<double> lasts(width);
    for (std::size_t c = 0; c < width; ++c) {
        const std::string& name = names_[first_measurement_ + c];
        if (measurements_[c].integer) {
            std::vector<std::int64_t> values(k);
            for (std::size_t i = 0; i < k; ++i) {
                const std::size_t at = i * width + c;
                if (a.got[at] != Got::Integer) return std::nullopt;  // a gap or a fraction: floats then
                values[i] = a.ints[at];
            }
            columns.push_back(Column::integers(name, std::move(values)));
            continue;
        }
        std::vector<double> values(k);
        double last = measurements_[c].last;
        for (std::size_t i = 0; i < k; ++i) {
            const std::size_t at = i * width + c;
            if (a.got[at] == Got::Float) last = a.numbers[at];
            else if (a.got[at] == Got::Integer) last = double(a.ints[at]);
            values[i] = last;  // the channel keeps its value until its next report
        }
        lasts[c] = last;
        columns.push_back(Column::floats(name, std::move(values)));
    }
    for (std::size_t c = 0; c < width; ++c)
        if (!measurements_[c].integer) measurements_[c].last = lasts[c];
    return Dataset(std::move(columns));
}

} // namespace veltaro
