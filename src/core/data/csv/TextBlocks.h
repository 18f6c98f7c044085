#pragma once
// The text of a file after its first records, block by block, for the CSV
// reader's parallel pieces. A block is the carry of the block before (its text
// after the last record cut) followed by the file's next bytes, about
// `block_bytes` in all.
//
// Where the rest of the file is its own text (DecodedFileReader::rest_as_is:
// UTF-8 past every left-out line), the next block is read by offset in chunks,
// as tasks of the pool's job that tokenizes the block before; each chunk is
// checked for UTF-8 and its quotes are counted where it is read, so the
// reading thread is left with the cuts alone. Otherwise the reading thread
// reads and decodes the block through the DecodedFileReader, as it always
// has. Either way the blocks hold the same text, and a file that does not
// decode fails with the same message at the same byte.
//
// Threads: prepare(), on_reader_thread() and finish() run on the reading
// thread; task(j) on any thread, between prepare() and finish(), each j once.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/WorkerPool.h"
#include "core/data/csv/TextDecoding.h"

namespace veltaro {

class TextBlocks {
public:
    // Reads on from where `reader` stands; the reader must outlive this.
    // `chunk_bytes` x `chunks` is the size of a block.
    TextBlocks(DecodedFileReader& reader, std::size_t chunk_bytes, std::size_t chunks);
    TextBlocks(const TextBlocks&) = delete;
    TextBlocks& operator=(const TextBlocks&) = delete;

    // Starts the next block with `carry`, which stays untouched until finish().
    void prepare(std::string_view carry);
    // The tasks that read the block: run task(0) ... task(tasks() - 1) in a pool
    // job besides the reading thread's on_reader_thread(). None when the
    // reading thread reads the block alone.
    std::size_t tasks() const { return chunk_count_; }
    void task(std::size_t j);
    // The reading thread's share of the block, done while the tasks run.
    void on_reader_thread();
    // The block, valid until the second finish() from now; throws
    // TextReadError for a byte that does not decode or a failed read.
    std::string_view finish();
    // prepare(), the tasks on `pool`, on_reader_thread() and finish() in one.
    std::string_view next(std::string_view carry, WorkerPool& pool);

    // Where the block finish() gave last is cut into pieces, about one per
    // chunk: offsets as block_piece_starts() gives them, up to the block's last
    // record cut unless the block ends the file. Empty for an empty block.
    const std::vector<std::size_t>& piece_starts() const { return starts_; }
    // The share of the file read so far, 0 to 1.
    double share_read() const;

private:
    struct Chunk {
        std::size_t got = 0;
        bool ascii = true;
        bool odd_quotes = false;
        std::exception_ptr failure;
    };

    DecodedFileReader& reader_;
    const std::size_t chunk_bytes_, chunks_;
    std::string buffers_[2];
    std::size_t current_ = 0;  // the buffer of the block being made
    std::string_view carry_;
    std::string_view block_;
    // Reading by offset: the file offset of the byte after the last block.
    bool by_offset_ = false;
    std::uint64_t offset_ = 0;
    bool ended_ = false;
    std::size_t chunk_count_ = 0;
    std::vector<Chunk> read_;
    bool carry_odd_quotes_ = false;
    std::vector<std::size_t> starts_;
};

} // namespace veltaro
