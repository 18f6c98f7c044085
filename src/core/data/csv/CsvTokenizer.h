#pragma once
// Splits CSV text into records and fields. Text arrives in pieces (the file is
// read piece by piece); a field that spans two pieces, or that needs its
// doubled quotes undone, is gathered in a small buffer, every other field is
// handed on as a view into the piece without a copy.
//
// Rules: a field that starts with a double quote is quoted; inside it the
// separator and line breaks are plain characters and "" stands for one quote;
// text after the closing quote up to the next separator is kept as it stands.
// A quote anywhere else is a plain character. Records end at LF, CRLF or a lone
// CR. A line without any character is not a record. A field (a column name
// too) of more than MAX_FIELD_BYTES is refused: a file of one endless field
// would otherwise be carried as one text the size of the file.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/data/TableLimits.h"

namespace veltaro {

class CsvSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sink: void field(std::string_view text); void end_record();
// The view passed to field() is valid only during the call.
template <class Sink>
class CsvTokenizer {
public:
    CsvTokenizer(char separator, Sink& sink) : sep_(separator), sink_(sink) {
        stops_.fill(false);
        stops_[static_cast<unsigned char>(separator)] = true;
        stops_['\n'] = stops_['\r'] = true;
    }

    void feed(std::string_view text) {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            switch (state_) {
            case State::AfterCr:
                state_ = State::RecordStart;
                if (*p == '\n') { ++p; continue; }
                [[fallthrough]];
            case State::RecordStart:
                if (*p == '\n') { ++p; ++line_; continue; }  // blank line
                if (*p == '\r') { ++p; ++line_; state_ = State::AfterCr; continue; }
                [[fallthrough]];
            case State::FieldStart:
                if (*p == '"') {
                    ++p;
                    gathered_.clear();
                    quote_line_ = line_;
                    state_ = State::Quoted;
                    continue;
                }
                {
                    const char* start = p;
                    p = find_stop(p, end);
                    check_length(std::size_t(p - start));
                    if (p == end) {
                        gathered_.assign(start, p);
                        state_ = State::Unquoted;
                        return;
                    }
                    sink_.field(std::string_view(start, std::size_t(p - start)));
                    p = after_stop(p);
                }
                continue;
            case State::Unquoted: {
                const char* start = p;
                p = find_stop(p, end);
                check_length(gathered_.size() + std::size_t(p - start));
                gathered_.append(start, p);
                if (p == end) return;
                sink_.field(gathered_);
                p = after_stop(p);
                continue;
            }
            case State::Quoted: {
                const char* start = p;
                const void* quote = std::memchr(p, '"', std::size_t(end - p));
                p = quote ? static_cast<const char*>(quote) : end;
                line_ += std::uint64_t(std::count(start, p, '\n'));
                check_length(gathered_.size() + std::size_t(p - start));
                gathered_.append(start, p);
                if (p == end) return;
                ++p;
                state_ = State::QuoteInQuoted;
                continue;
            }
            case State::QuoteInQuoted:
                if (*p == '"') { gathered_ += '"'; ++p; state_ = State::Quoted; continue; }
                if (stops_[static_cast<unsigned char>(*p)]) {
                    sink_.field(gathered_);
                    p = after_stop(p);
                    continue;
                }
                state_ = State::Unquoted;  // text after the closing quote belongs to the field
                continue;
            }
        }
    }

    // Forgets all text so far, as if new.
    void restart() {
        state_ = State::RecordStart;
        gathered_.clear();
        line_ = quote_line_ = 1;
    }

    // Whether the text so far ended with a complete record (or a line break),
    // so that what follows may be tokenized on its own, by a new tokenizer.
    // After a CR that depends on whether the next text starts with LF: only
    // at_record_start_before() can tell.
    bool at_record_start() const { return state_ == State::RecordStart; }
    bool at_record_start_before(char next) const {
        return state_ == State::RecordStart || (state_ == State::AfterCr && next != '\n');
    }
    // The lines the text so far has passed (its line breaks outside quoted
    // fields, and LFs inside them).
    std::uint64_t lines_passed() const { return line_ - 1; }

    // End of the text. Throws CsvSyntaxError when a quoted field never closes;
    // its line counts `lines_before` more lines of text tokenized before this
    // tokenizer's.
    void finish(std::uint64_t lines_before = 0) {
        switch (state_) {
        case State::Quoted:
            throw CsvSyntaxError("EOF inside string starting at line " + std::to_string(quote_line_ + lines_before));
        case State::Unquoted:
        case State::QuoteInQuoted:
            sink_.field(gathered_);
            sink_.end_record();
            break;
        case State::FieldStart:  // the text ended right after a separator
            sink_.field({});
            sink_.end_record();
            break;
        case State::RecordStart:
        case State::AfterCr: break;
        }
        state_ = State::RecordStart;
    }

private:
    enum class State : std::uint8_t { RecordStart, FieldStart, Unquoted, Quoted, QuoteInQuoted, AfterCr };

    void check_length(std::size_t field_bytes) const {
        const bool too_long = field_bytes > MAX_FIELD_BYTES;
        if (too_long)
            throw CsvSyntaxError("A field is longer than " + std::to_string(MAX_FIELD_BYTES) + " bytes (line " +
                                 std::to_string(line_) + ")");
    }

    // The first separator or line break in [p, end), or end. Eight bytes are
    // looked at in one step: of each byte equal to a stop, the lowest one of a
    // word is found exactly (a wrong flag can only stand above a true one).
    const char* find_stop(const char* p, const char* end) const {
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGHS = 0x8080808080808080ULL;
            auto equal_bytes = [](std::uint64_t word, std::uint64_t pattern) {
                const std::uint64_t x = word ^ pattern;
                return (x - ONES) & ~x & HIGHS;
            };
            const std::uint64_t sep = ONES * static_cast<unsigned char>(sep_);
            while (end - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                const std::uint64_t stops =
                    equal_bytes(word, sep) | equal_bytes(word, ONES * '\n') | equal_bytes(word, ONES * '\r');
                if (stops) return p + (std::countr_zero(stops) >> 3);
                p += 8;
            }
        }
        while (p < end && !stops_[static_cast<unsigned char>(*p)]) ++p;
        return p;
    }

    // p points at a separator or a line break that ended a field.
    const char* after_stop(const char* p) {
        if (*p == sep_) {
            state_ = State::FieldStart;
        } else {
            sink_.end_record();
            ++line_;
            state_ = *p == '\r' ? State::AfterCr : State::RecordStart;
        }
        return p + 1;
    }

    char sep_;
    Sink& sink_;
    std::array<bool, 256> stops_{};
    State state_ = State::RecordStart;
    std::string gathered_;
    std::uint64_t line_ = 1;
    std::uint64_t quote_line_ = 1;
};

} // namespace veltaro
