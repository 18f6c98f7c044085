/*
 * Reads values from a record and its CONTINUE records as if their data were one run of bytes.
 * segment_ and pos_ mark the place; readers move on through ensure_data(), and a value that the
 * segments cannot fill ends in cut_short(). unicode_chars() crosses borders itself, since a border
 * between characters carries an extra width byte.
 */
#include "core/data/xls/RecordCursor.h"

#include <algorithm>
#include <stdexcept>

#include "core/data/xls/Utf8Appender.h"

namespace veltaro::xls {

bool RecordCursor::ensure_data() {
    // A loop rather than a single test, so that empty segments are passed over.
    while (pos_ == segments_[segment_].size()) {
        if (segment_ + 1 == segments_.size()) return false;
        ++segment_;
        pos_ = 0;
    }
    return true;
}

void RecordCursor::cut_short() const { throw std::runtime_error("a record's data ends before the value it announces"); }

bool RecordCursor::at_end() { return !ensure_data(); }

std::uint8_t RecordCursor::u8() {
    if (!ensure_data()) cut_short();
    return segments_[segment_][pos_++];
}

std::uint16_t RecordCursor::u16() {
    std::uint16_t lo = u8();
    // Built from single bytes, so a number may straddle two segments.
    return std::uint16_t(lo | (u8() << 8));
}

std::uint32_t RecordCursor::u32() {
    std::uint32_t lo = u16();
    return lo | (std::uint32_t(u16()) << 16);
}

void RecordCursor::skip(std::uint64_t count) {
    while (count > 0) {
        if (!ensure_data()) cut_short();
        std::size_t step = std::size_t(std::min<std::uint64_t>(count, segments_[segment_].size() - pos_));
        pos_ += step;
        count -= step;
    }
}

void RecordCursor::unicode_chars(std::uint32_t count, bool utf16, std::string& out) {
    Utf8Appender text(out);
    while (count > 0) {
        if (pos_ == segments_[segment_].size()) {
            if (segment_ + 1 == segments_.size()) cut_short();
            // Characters that go on in a CONTINUE record: its first byte says
            // their width there.
            ++segment_;
            pos_ = 0;
            // The segment may hold nothing but this byte, so the loop checks for its end again.
            utf16 = (u8() & 0x01) != 0;
            continue;
        }
        Bytes seg = segments_[segment_];
        const std::size_t width = utf16 ? 2 : 1;
        // With 7 bytes left and 16-bit characters, avail is 3; if more are wanted, the next round
        // finds the odd byte and avail 0.
        const std::size_t avail = (seg.size() - pos_) / width;
        if (avail == 0) cut_short(); // half a 16-bit character at the end of a record
        const std::size_t n = std::min<std::size_t>(count, avail);
        const std::uint8_t* p = seg.data() + pos_;
        if (utf16)
            for (std::size_t i = 0; i < n; ++i) text.push(char16_t(le16(p + 2 * i)));
        else
            for (std::size_t i = 0; i < n; ++i) text.push(char16_t(p[i]));
        pos_ += n * width;
        count -= std::uint32_t(n);
    }
    text.finish();
}

// Unlike unicode_chars, this expects no width byte at a segment border and joins the parts
// directly.
void RecordCursor::raw_bytes(std::uint32_t count, std::string& out) {
    while (count > 0) {
        if (!ensure_data()) cut_short();
        Bytes seg = segments_[segment_];
        std::size_t n = std::min<std::size_t>(count, seg.size() - pos_);
        out.append(reinterpret_cast<const char*>(seg.data() + pos_), n);
        pos_ += n;
        count -= std::uint32_t(n);
    }
}

} // namespace veltaro::xls
