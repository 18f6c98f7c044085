#include "core/data/LogTextLoader.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <numeric>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "core/Error.h"
#include "core/data/LogLines.h"
#include "core/data/TableLimits.h"
#include "core/data/TypeNormalization.h"
#include "core/data/Values.h"

namespace veltaro {

namespace {

using namespace log_lines;

constexpr std::string_view EVENT_JOINER = " | ";
// German in every language, like the other reader messages in quotes.
constexpr std::string_view NOT_A_LOG_MESSAGE =
    "Die Textdatei sieht nicht wie ein unterstütztes Telemetrie-Log aus. "
    "Aktuell werden CSV, Excel und dieses Logformat unterstützt.";
constexpr std::size_t CONTENT_TEST_LINES = 80;
constexpr int CONTENT_TEST_MIN_SCORE = 8;
// The content test first runs on this much of the file, before the rest is
// read: a file that is no log is refused without holding all of it. A log's
// first 80 lines reach the score within a few hundred bytes.
constexpr std::size_t CONTENT_TEST_HEAD_BYTES = std::size_t(4) << 20;
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "^\d{6,};\d+;\d+;": the start of a data or definition line.
bool starts_like_record(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && is_digit(line[i])) ++i;
    if (i < 6) return false;
    for (int run = 0; run < 2; ++run) {
        if (i >= line.size() || line[i] != ';') return false;
        std::size_t start = ++i;
        while (i < line.size() && is_digit(line[i])) ++i;
        if (i == start) return false;
    }
    return i < line.size() && line[i] == ';';
}

std::string_view relative_time_chars(std::int64_t ms, char (&buf)[40]) {
    if (ms < 0) ms = 0;
    std::int64_t hours = ms / 3'600'000;
    int minutes = int(ms / 60'000 % 60), seconds = int(ms / 1000 % 60), millis = int(ms % 1000);
    char* p = buf;
    if (hours < 10) *p++ = '0';
    p = std::to_chars(p, buf + 24, hours).ptr;
    auto two = [&p](int v) { *p++ = char('0' + v / 10); *p++ = char('0' + v % 10); };
    *p++ = ':';
    two(minutes);
    *p++ = ':';
    two(seconds);
    *p++ = '.';
    *p++ = char('0' + millis / 100);
    two(millis % 100);
    return {buf, std::size_t(p - buf)};
}

enum class CellState : std::uint8_t { Missing, Integer, Float };

// One measurement value in file order; a double is kept as its bits.
struct CellRecord {
    std::uint32_t row;
    std::uint32_t column : 31;
    std::uint32_t is_float : 1;
    std::int64_t bits;
};

struct MeasurementColumn {
    std::string name;
    // Where the name first received a value: the earliest row (in order of
    // appearance) and the position among that row's columns. Columns are laid
    // out in this order.
    std::uint32_t first_row = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t first_position = 0;
};

// Time stamp -> row, rows numbered in order of first appearance. Logs are
// nearly always written in time order; then the rows' time stamps are sorted and
// a repeated one is found by binary search. The first time stamp that arrives
// out of order switches to a hash table for the rest of the pass.
class RowIndex {
public:
    // The row of the time stamp and whether it was created by this call.
    std::pair<std::uint32_t, bool> row_of(std::int64_t ts) {
        if (last_ < times_.size() && times_[last_] == ts) return {last_, false};
        if (ordered_) {
            if (times_.empty() || ts > times_.back()) return {last_ = append(ts), true};
            auto it = std::lower_bound(times_.begin(), times_.end(), ts);
            if (*it == ts) return {last_ = std::uint32_t(it - times_.begin()), false};
            ordered_ = false;
            by_time_.reserve(times_.size() * 2);
            for (std::uint32_t i = 0; i < times_.size(); ++i) by_time_.emplace(times_[i], i);
        }
        auto [it, inserted] = by_time_.try_emplace(ts, std::uint32_t(times_.size()));
        if (inserted) times_.push_back(ts);
        return {last_ = it->second, inserted};
    }
    bool ordered() const { return ordered_; }
    const std::vector<std::int64_t>& times() const { return times_; }

private:
    std::uint32_t append(std::int64_t ts) {
        times_.push_back(ts);
        return std::uint32_t(times_.size() - 1);
    }

    std::vector<std::int64_t> times_;
    std::unordered_map<std::int64_t, std::uint32_t> by_time_;
    bool ordered_ = true;
    std::uint32_t last_ = 0;
};

// The state of the single pass over a log's lines and the Dataset built from it.
class LogPass {
public:
    // A value group takes at least 8 characters ("1;0;0;5;"), most take more:
    // reserving for one per 12 spares the value list most of its regrowth.
    explicit LogPass(std::size_t text_size) { cells_.reserve(text_size / 12); }

    void line(std::string_view line) { take_line(line, *this); }

    bool has_rows() const { return !rows_.times().empty(); }

    // Throws VeltaroError when the table would break MAX_TABLE_CELLS.
    LoadedFile finish(const std::string& encoding, const Translator& t);

    // What take_line tells.
    void comment(std::string_view line) {
        if (title_ != "-") return;
        std::size_t hashes = line.find_first_not_of('#');
        std::string_view text = hashes == std::string_view::npos ? std::string_view() : trim(line.substr(hashes));
        title_ = text.empty() ? "-" : std::string(text);
    }

    void definition(const std::string_view (&f)[4], FieldCursor& rest) { definitions_.define(f, rest); }

    void data(std::int64_t ts, const std::string_view (&f)[4], FieldCursor& rest) {
        // Not a structured binding: the lambda below captures the row, which
        // the fuzz build's Clang (14) does not allow for a binding.
        const std::pair<std::uint32_t, bool> slot = rows_.row_of(ts);
        const std::uint32_t row = slot.first;
        if (slot.second) columns_in_row_.push_back(0);
        const bool events = f[1] == EVENT_SENSOR;
        SensorState* s = nullptr; // looked up on the first measurement only
        for_each_group(f, rest, [&](const std::string_view (&g)[4]) {
            const GroupValue v = read_group(g, events);
            switch (v.what) {
            case GroupValue::What::Skip: return;
            case GroupValue::What::Event: return event(row, v.event);
            case GroupValue::What::Integer:
            case GroupValue::What::Float: break;
            }
            if (!s) s = &definitions_.sensor(f[1]);
            const std::uint32_t column = column_for(*s, f[1], v.channel);
            if (v.what == GroupValue::What::Float) set(column, row, CellState::Float, std::bit_cast<std::int64_t>(v.number));
            else set(column, row, CellState::Integer, v.integer);
        });
    }

private:
    void event(std::uint32_t row, std::string_view text) {
        if (text.empty()) return;
        if (event_of_row_.size() <= row) event_of_row_.resize(std::size_t(row) + 1, 0);
        std::uint32_t& slot = event_of_row_[row];
        if (slot == 0) {
            event_texts_.emplace_back(text);
            slot = std::uint32_t(event_texts_.size());
        } else {
            event_texts_[slot - 1].append(EVENT_JOINER).append(text);
        }
        ++event_count_;
    }

    std::uint32_t column_for(SensorState& s, std::string_view sensor_id, std::int64_t channel) {
        auto cached = s.column_of_channel.find(channel);
        if (cached != s.column_of_channel.end()) return cached->second;
        std::string name = Definitions::column_name(s, sensor_id, channel);
        auto [it, inserted] = column_by_name_.try_emplace(name, std::uint32_t(columns_.size()));
        if (inserted) columns_.push_back({std::move(name)});
        s.column_of_channel.emplace(channel, it->second);
        return it->second;
    }

    // Values are kept in file order and laid out in columns once the row count
    // is known, so no column grows while the log is read. A repeated (row,
    // column) also moves the row's position counter; that leaves gaps in the
    // positions but never changes their order, which is all the layout uses.
    void set(std::uint32_t column, std::uint32_t row, CellState state, std::int64_t bits) {
        std::uint32_t position = columns_in_row_[row]++;
        MeasurementColumn& col = columns_[column];
        if (row < col.first_row) {
            col.first_row = row;
            col.first_position = position;
        }
        // A log cannot hold 2^31 channels: memory runs out long before.
        constexpr std::uint32_t column_bits = 0x7FFF'FFFFu;
        assert(column <= column_bits);
        cells_.push_back({row, column & column_bits, state == CellState::Float, bits});
    }

    std::vector<Column> measurement_columns(const std::vector<std::uint32_t>& position_of_row) const;

    Definitions definitions_;
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> column_by_name_;
    std::vector<MeasurementColumn> columns_;
    std::vector<CellRecord> cells_;
    RowIndex rows_;
    std::vector<std::uint32_t> columns_in_row_;  // per row: how many columns it has values for
    std::vector<std::uint32_t> event_of_row_;    // per row: 1 + index into event_texts_, 0 for none
    std::vector<std::string> event_texts_;
    std::int64_t event_count_ = 0;
    std::string title_ = "-";
};

// The measurement columns in their final row order. A later value for the same
// row and column replaces the earlier one, as the records are applied in file
// order. A column is integer only when every row ends up with an integer; the
// others are forward-filled here, in the vectors about to become the columns,
// so a channel keeps its value until its next report (integer columns have no
// gaps to fill).
std::vector<Column> LogPass::measurement_columns(const std::vector<std::uint32_t>& position_of_row) const {
    std::size_t n = position_of_row.size(), m = columns_.size();
    std::vector<std::vector<CellState>> states(m, std::vector<CellState>(n, CellState::Missing));
    for (const CellRecord& c : cells_)
        states[c.column][position_of_row[c.row]] = c.is_float ? CellState::Float : CellState::Integer;
    std::vector<std::uint8_t> integer(m);
    std::vector<std::vector<std::int64_t>> ints(m);
    std::vector<std::vector<double>> floats(m);
    for (std::size_t c = 0; c < m; ++c) {
        integer[c] = std::all_of(states[c].begin(), states[c].end(), [](CellState s) { return s == CellState::Integer; });
        if (integer[c]) ints[c].resize(n);
        else floats[c].assign(n, std::nan(""));
        std::vector<CellState>().swap(states[c]);
    }
    for (const CellRecord& c : cells_) {
        std::size_t at = position_of_row[c.row];
        if (integer[c.column]) ints[c.column][at] = c.bits;
        else floats[c.column][at] = c.is_float ? std::bit_cast<double>(c.bits) : double(c.bits);
    }
    std::vector<Column> out;
    out.reserve(m);
    for (std::size_t c = 0; c < m; ++c) {
        if (integer[c]) {
            out.push_back(Column::integers(columns_[c].name, std::move(ints[c])));
        } else {
            forward_fill(floats[c]);
            out.push_back(Column::floats(columns_[c].name, std::move(floats[c])));
        }
    }
    return out;
}

LoadedFile LogPass::finish(const std::string& encoding, const Translator& t) {
    const std::vector<std::int64_t>& times = rows_.times();
    std::size_t n = times.size();
    // The measurement columns are laid out dense, one value per row and
    // channel: a log in which each line brings a new time stamp and a new
    // sensor would need rows x channels cells from a file of a few hundred KB.
    const std::uint64_t cells = std::uint64_t(n) * columns_.size();
    const bool table_too_large = cells > MAX_TABLE_CELLS;
    if (table_too_large)
        throw VeltaroError(t.tr("err_log_read", {{"error", "the log has " + count_text(std::int64_t(n)) +
                                                               " time stamps and " +
                                                               count_text(std::int64_t(columns_.size())) +
                                                               " channels: " + count_text(std::int64_t(cells)) +
                                                               " cells, more than the " +
                                                               count_text(std::int64_t(MAX_TABLE_CELLS)) +
                                                               " a table may hold"}}));
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    if (!rows_.ordered())
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return times[a] < times[b]; });
    std::vector<std::uint32_t> position_of_row(n);
    for (std::uint32_t i = 0; i < n; ++i) position_of_row[order[i]] = i;

    std::int64_t start = times[order.front()];
    std::vector<std::int64_t> time_ms(n), from_start_ms(n), sample_index(n);
    std::vector<double> time_s(n), from_start_s(n);
    TextColumnBuilder rel;
    rel.reserve(n, n * 13);
    char buf[40];
    for (std::size_t i = 0; i < n; ++i) {
        std::int64_t ts = times[order[i]];
        time_ms[i] = ts;
        time_s[i] = double(ts) / 1000.0;
        from_start_ms[i] = ts - start;
        from_start_s[i] = double(ts - start) / 1000.0;
        sample_index[i] = std::int64_t(i) + 1;
        rel.add_text(relative_time_chars(ts, buf));
    }
    std::vector<Column> cols;
    cols.reserve(7 + columns_.size());
    cols.push_back(Column::integers("Time_ms", std::move(time_ms)));
    cols.push_back(Column::floats("Time_s", std::move(time_s)));
    cols.push_back(Column::integers("Time_from_start_ms", std::move(from_start_ms)));
    cols.push_back(Column::floats("Time_from_start_s", std::move(from_start_s)));
    cols.push_back(rel.finish("Time_rel"));
    cols.push_back(Column::integers("SampleIndex", std::move(sample_index)));
    if (event_count_ > 0) {
        TextColumnBuilder ev;
        ev.reserve(n);
        for (std::uint32_t r : order) {
            std::uint32_t slot = r < event_of_row_.size() ? event_of_row_[r] : 0;
            if (slot) ev.add_text(event_texts_[slot - 1]);
            else ev.add_missing();
        }
        // The type normalization of the whole table can only change this column:
        // the time and measurement columns are numeric, and Time_rel
        // ("HH:MM:SS.mmm") reads as a number under neither decimal separator.
        Column events = ev.finish("Event");
        cols.push_back(normalized_column(events).value_or(std::move(events)));
    }

    std::vector<std::uint32_t> layout(columns_.size());
    std::iota(layout.begin(), layout.end(), 0u);
    std::sort(layout.begin(), layout.end(), [&](std::uint32_t a, std::uint32_t b) {
        const MeasurementColumn &x = columns_[a], &y = columns_[b];
        return x.first_row != y.first_row ? x.first_row < y.first_row : x.first_position < y.first_position;
    });
    std::vector<Column> values = measurement_columns(position_of_row);
    for (std::uint32_t c : layout) cols.push_back(std::move(values[c]));

    Dataset data(std::move(cols));
    FileMeta meta{{"format", std::string("JETI LOG")},
                  {"encoding", encoding},
                  {"separator", std::string(";")},
                  {"sheet_name", std::string("-")},
                  {"log_title", title_},
                  {"log_devices", definitions_.devices()},
                  {"log_definition_count", definitions_.count()},
                  {"log_event_count", event_count_}};
    return {std::move(data), std::move(meta)};
}

} // namespace

namespace {

// The file decoded with the first encoding that accepts it. `check_head` sees
// the first bytes before the rest is read; what it throws passes through.
LogTextLoader::Text read_log_text(const std::string& path, const Translator& t, const HeadCheck& check_head) {
    std::string bytes;
    // The file is read once; each encoding then decodes the same bytes, so a
    // file that cannot be opened fails every attempt with the same reason.
    try {
        bytes = read_file_bytes(path, CONTENT_TEST_HEAD_BYTES, check_head);
    } catch (const VeltaroError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw; // the caller says that memory ran out
    } catch (const std::exception& e) {
        throw VeltaroError(t.tr("err_log_read", {{"error", e.what()}}));
    }
    // "latin1" decodes any bytes, so in practice only an unreadable file fails.
    std::string last_failure;
    for (std::string_view encoding : ENCODINGS) {
        if (decode_to_utf8(bytes, encoding)) return {std::move(bytes), std::string(encoding)};
        last_failure.assign(encoding).append(": the bytes are no valid text in this encoding");
    }
    throw VeltaroError(t.tr("err_log_read", {{"error", last_failure}}));
}

} // namespace

LogTextLoader::Text LogTextLoader::_read_text(const std::string& path, const Translator& t) {
    return read_log_text(path, t, {});
}

bool LogTextLoader::_looks_like_supported_log(std::string_view text) {
    LineCursor lines(text);
    std::string_view line;
    int score = 0;
    for (std::size_t taken = 0; taken < CONTENT_TEST_LINES && lines.next(line); ++taken) {
        bool comment = line.front() == '#';
        bool record = !comment && starts_like_record(line);
        bool has_separator = line.find(';') != std::string_view::npos;
        score += comment ? 1 : record ? 2 : has_separator ? 1 : 0;
    }
    return score >= CONTENT_TEST_MIN_SCORE;
}

std::int64_t LogTextLoader::_to_signed_32(std::int64_t value) { return log_lines::to_signed_32(value); }

std::string LogTextLoader::_format_relative_time(std::int64_t ms) {
    char buf[40];
    return std::string(relative_time_chars(ms, buf));
}

std::string LogTextLoader::_build_column_name(std::string_view sensor, std::string_view channel, std::string_view unit) {
    sensor = trim(sensor);
    channel = trim(channel);
    unit = trim(unit);
    std::string name(sensor.empty() ? std::string_view("Sensor") : sensor);
    name.append(" | ").append(channel);
    if (!unit.empty() && unit != "-" && unit != "---") name.append(" (").append(unit).append(")");
    return name;
}

// Progress: reading and decoding the file takes the first tenth, the lines the
// next seven, laying out the columns the rest.
LoadedFile LogTextLoader::load_log(const std::string& path, const Translator& t, const LoadControl& control) {
    control.advance(0.0);
    // The head's bytes score as the decoded text does, except that a leading
    // byte-order mark stays in the text when the file turns out not to be
    // UTF-8: left out here, it can only raise the score. So the early test
    // refuses no file that the exact test on the decoded text below accepts
    // (short of a log whose first lines take more than the head).
    auto refuse_early = [](std::string_view head) {
        if (head.starts_with(UTF8_BOM)) head.remove_prefix(UTF8_BOM.size());
        if (!_looks_like_supported_log(head)) throw VeltaroError(std::string(NOT_A_LOG_MESSAGE));
    };
    Text text = read_log_text(path, t, refuse_early);
    control.advance(0.1);
    if (!_looks_like_supported_log(text.text)) throw VeltaroError(std::string(NOT_A_LOG_MESSAGE));
    LogPass pass(text.text.size());
    LineCursor lines(text.text);
    const LoadControl reading = control.stage(0.1, 0.8);
    constexpr std::size_t LINES_PER_REPORT = 1 << 16;
    std::string_view line;
    for (std::size_t n = 1; lines.next(line); ++n) {
        pass.line(line);
        if (n % LINES_PER_REPORT == 0) reading.advance(lines.share_done());
    }
    if (!pass.has_rows()) throw VeltaroError(t.tr("err_log_no_data"));
    control.advance(0.8);
    LoadedFile loaded = pass.finish(text.encoding, t);
    control.advance(1.0);
    return loaded;
}

} // namespace veltaro
