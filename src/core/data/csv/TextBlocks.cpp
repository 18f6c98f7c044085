#include "core/data/csv/TextBlocks.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "core/data/TextEncoding.h"
#include "core/data/csv/RecordBoundaries.h"

namespace veltaro {

namespace {

bool odd_quote_count(std::string_view text) { return std::count(text.begin(), text.end(), '"') % 2 == 1; }

// A character takes at most this many bytes: a read of that many more always
// gains a whole one, so a block never stands still on a character cut in two.
constexpr std::size_t LONGEST_CHARACTER = 4;

} // namespace

TextBlocks::TextBlocks(DecodedFileReader& reader, std::size_t chunk_bytes, std::size_t chunks)
    : reader_(reader), chunk_bytes_(std::max<std::size_t>(chunk_bytes, 1)), chunks_(std::max<std::size_t>(chunks, 1)) {}

void TextBlocks::prepare(std::string_view carry) {
    carry_ = carry;
    chunk_count_ = 0;
    if (!by_offset_) {
        if (std::optional<std::uint64_t> offset = reader_.rest_as_is()) {
            by_offset_ = true;
            offset_ = *offset;
        }
    }
    if (!by_offset_) return;
    const std::size_t block_bytes = chunk_bytes_ * chunks_;
    // A carry of a block or more is a block of its own, as when the text is decoded.
    if (!ended_ && carry.size() < block_bytes) {
        const std::size_t wanted = std::max(block_bytes - carry.size(), LONGEST_CHARACTER);
        chunk_count_ = (wanted + chunk_bytes_ - 1) / chunk_bytes_;
    }
    read_.assign(chunk_count_, Chunk{});
    std::string& buffer = buffers_[current_];
    assert(carry.empty() || carry.data() < buffer.data() || carry.data() >= buffer.data() + buffer.size());
    const std::size_t needed = carry.size() + chunk_count_ * chunk_bytes_;
    if (buffer.size() < needed) buffer.resize(std::max(needed, 2 * block_bytes));
}

void TextBlocks::task(std::size_t j) {
    assert(by_offset_ && j < chunk_count_);
    Chunk& chunk = read_[j];
    char* into = buffers_[current_].data() + carry_.size() + j * chunk_bytes_;
    const std::uint64_t from = offset_ + j * chunk_bytes_;
    try {
        while (chunk.got < chunk_bytes_) {
            const ssize_t n = ::pread(reader_.descriptor(), into + chunk.got, chunk_bytes_ - chunk.got,
                                      off_t(from + chunk.got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw_read_failure(reader_.path());
            if (n == 0) break;
            chunk.got += std::size_t(n);
        }
        const std::string_view bytes(into, chunk.got);
        const Utf8Prefix prefix = valid_utf8_prefix(bytes, true);
        chunk.ascii = prefix.fault == Utf8Fault::None && prefix.length == bytes.size();
        chunk.odd_quotes = odd_quote_count(bytes);
    } catch (...) {
        chunk.failure = std::current_exception();
    }
}

void TextBlocks::on_reader_thread() {
    std::string& buffer = buffers_[current_];
    if (by_offset_) {
        // The carry lies in the other buffer or in the head's text.
        if (!carry_.empty()) std::memcpy(buffer.data(), carry_.data(), carry_.size());
        carry_odd_quotes_ = odd_quote_count(carry_);
        return;
    }
    const std::size_t block_bytes = chunk_bytes_ * chunks_;
    buffer.assign(carry_);
    while (buffer.size() < block_bytes) {
        std::string_view piece = reader_.next();
        if (piece.empty()) break;
        buffer.append(piece);
    }
    block_ = buffer;
    const bool last = reader_.at_end() && block_.size() <= block_bytes;
    starts_.clear();
    if (!block_.empty()) starts_ = block_piece_starts(block_.substr(0, last ? block_.size() : block_bytes), chunks_, !last);
}

std::string_view TextBlocks::finish() {
    if (by_offset_) {
        std::string& buffer = buffers_[current_];
        // The file ends at the first chunk that came short; chunks after it
        // hold nothing of it (or what was written to it since).
        std::size_t got = 0, whole = 0;
        bool all_ascii = true;
        for (const Chunk& chunk : read_) {
            if (chunk.failure) std::rethrow_exception(chunk.failure);
            got += chunk.got;
            all_ascii = all_ascii && chunk.ascii;
            ++whole;
            if (chunk.got < chunk_bytes_) {
                ended_ = true;
                break;
            }
        }
        const std::string_view fresh(buffer.data() + carry_.size(), got);
        std::size_t valid = got;
        if (!all_ascii) {
            // A character cut by a chunk's end, or one that does not decode:
            // the new text is checked in one go, as the decoder would.
            const Utf8Prefix prefix = valid_utf8_prefix(fresh, !ended_);
            if (prefix.fault != Utf8Fault::None) throw_utf8_fault(fresh, prefix, offset_);
            valid = prefix.length;
        }
        offset_ += valid;
        block_ = std::string_view(buffer.data(), carry_.size() + valid);
        // The nominal starts are the chunks' own; the parity before each
        // follows from the quotes counted in the carry and in every chunk.
        std::vector<std::size_t> nominal{0};
        std::vector<char> inside_before{0};
        bool inside = carry_odd_quotes_;
        for (std::size_t j = 0; j < whole; ++j) {
            if (j > 0) {
                // A chunk past the block's end holds at most the start of a
                // character cut off, and no quote.
                const std::size_t start = carry_.size() + j * chunk_bytes_;
                if (start >= block_.size()) break;
                nominal.push_back(start);
                inside_before.push_back(char(inside));
            }
            inside = inside != read_[j].odd_quotes;
        }
        nominal.push_back(block_.size());
        inside_before.push_back(char(inside));
        read_.clear();
        chunk_count_ = 0;
        starts_.clear();
        const bool last = ended_;
        if (!block_.empty()) starts_ = piece_starts_from(block_, nominal, inside_before, !last);
    }
    current_ ^= 1;
    return block_;
}

std::string_view TextBlocks::next(std::string_view carry, WorkerPool& pool) {
    prepare(carry);
    pool.run(tasks(), [this](std::size_t j) { task(j); });
    on_reader_thread();
    return finish();
}

double TextBlocks::share_read() const {
    if (!by_offset_) return reader_.share_read();
    const std::uint64_t size = reader_.file_size();
    return size ? std::min(1.0, double(offset_) / double(size)) : 1.0;
}

} // namespace veltaro
