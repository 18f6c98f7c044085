#include "core/data/csv/CsvTableReader.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/WorkerPool.h"

#include "core/data/TypeNormalization.h"
#include "core/data/csv/CsvColumnBuilder.h"
#include "core/data/csv/CsvColumnKinds.h"
#include "core/data/csv/CsvTableSink.h"
#include "core/data/csv/CsvTokenizer.h"
#include "core/data/csv/SeparatorSniffer.h"
#include "core/data/csv/TextBlocks.h"

namespace veltaro {

namespace {

// The separator of the text at the start of a file; `whole_file` tells whether
// `text` is all of it.
char separator_of_text_start(std::string_view text, bool whole_file) {
    std::string_view sample = first_characters(text, SEPARATOR_SAMPLE_CHARS);
    bool may_be_cut = sample.size() < text.size() || !whole_file;
    return sniff_separator(sample, SEPARATOR_CANDIDATES, may_be_cut).value_or(SEPARATOR_FALLBACK);
}

// Records to expect, from the lines that hold something in the first piece of
// the file; reserving that much spares the column vectors their regrowth
// copies. Blank lines are no records: counted as such, a file that starts with
// many of them would reserve columns for far more rows than its size allows
// (gigabytes of address space for a file of a few megabytes). Any line end
// counts, LF, CR LF or a lone CR.
std::size_t expected_records(std::string_view first_piece, std::uint64_t file_size) {
    auto is_line_end = [](char c) { return c == '\n' || c == '\r'; };
    std::size_t lines = 1;  // the last one, ended or not
    for (std::size_t i = 1; i < first_piece.size(); ++i)
        lines += is_line_end(first_piece[i]) && !is_line_end(first_piece[i - 1]);
    if (first_piece.empty() || file_size <= first_piece.size()) return lines;
    double per_byte = double(lines) / double(first_piece.size());
    return std::size_t(per_byte * double(file_size) * 1.05) + 16;
}

// The first records of a file are read alone: the kinds their values decide
// are handed to every later piece.
std::size_t head_bytes_of(const CsvReadOptions& o) { return std::max<std::size_t>(o.head_bytes, 1); }

// Threads for a file of this size: one per piece of a block, one for a file
// that the head holds whole.
std::size_t threads_for(const std::string& path, const CsvReadOptions& options) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return 1;
    return std::clamp<std::uint64_t>(size / std::max<std::size_t>(options.piece_bytes, 1), 1, usable_threads());
}

// Pieces per thread in one block of a file of `file_bytes`. Each block ends
// where every thread waits for the slowest piece: a large file goes in
// blocks of several pieces per thread, so that the wait stays one piece's
// while there are fewer of them. A smaller file keeps one piece per thread,
// as its first block is read before any piece starts.
std::size_t pieces_per_thread(std::uint64_t file_bytes, std::size_t threads, std::size_t piece_bytes) {
    // Blocks enough to keep the reading of each behind the tokenizing of the one before.
    constexpr std::uint64_t MIN_BLOCKS = 48;
    constexpr std::uint64_t MAX_PIECES_PER_THREAD = 4;
    return std::clamp<std::uint64_t>(file_bytes / (MIN_BLOCKS * threads * piece_bytes), 1, MAX_PIECES_PER_THREAD);
}

// Appends the reader's text to `text` until it holds at least `bytes` or the file has ended.
void read_into(DecodedFileReader& reader, std::string& text, std::size_t bytes) {
    while (text.size() < bytes) {
        std::string_view piece = reader.next();
        if (piece.empty()) return;
        text.append(piece);
    }
}

// Some records of the file, tokenized on their own.
struct Piece {
    Piece(CsvTableSink s, char separator) : sink(std::move(s)), tokenizer(separator, sink) {}
    // Ready for the records after the ones `joined` has seen.
    void restart_after(const CsvTableSink& joined, std::size_t expected_rows) {
        sink.restart_after(joined, expected_rows);
        tokenizer.restart();
        failure = nullptr;
    }
    Piece(const Piece&) = delete;
    Piece& operator=(const Piece&) = delete;

    CsvTableSink sink;
    CsvTokenizer<CsvTableSink> tokenizer;
    // A failure is kept until it is known whether the piece really started at a
    // record: only then is it the file's.
    std::exception_ptr failure;
};

// Joins pieces in file order into the first one, the head. A piece is taken as
// it is when the one before it ended at a record start; otherwise its cut lay
// inside a quoted field, and its text goes on through the tokenizer of the
// piece before, as if never cut.
class PieceChain {
public:
    // Stands for the end of the text where a next character is asked for: no LF follows a CR there.
    static constexpr char END_OF_TEXT = '\0';

    PieceChain(std::unique_ptr<Piece> head, WorkerPool& pool) : head_(std::move(head)), open_(head_.get()), pool_(pool) {}

    CsvTableSink& joined() { return head_->sink; }

    // Whether pieces can start after the records joined so far, with `next`
    // the first character after them. They cannot while the head is still
    // inside a record (a header longer than the head, a quoted field going on,
    // the head cut anywhere): its text goes on through the head's tokenizer.
    bool pieces_can_start(char next) const {
        return open_ != head_.get() || (head_->sink.has_header() && head_->tokenizer.at_record_start_before(next));
    }
    // Feeds the head's tokenizer line by line until pieces can start: its own
    // state, not a count of quotes, tells where its record ends, so a stray
    // quote costs one line read alone, not the rest of the file. Returns the
    // bytes taken, all of `text` when none of its lines ends the record.
    std::size_t feed_head_to_record_start(std::string_view text) {
        assert(open_ == head_.get());
        std::size_t taken = 0;
        while (taken < text.size()) {
            const std::size_t line_end = text.find_first_of("\r\n", taken);
            const std::size_t end = line_end == std::string_view::npos ? text.size() : line_end + 1;
            head_->tokenizer.feed(text.substr(taken, end - taken));
            taken = end;
            if (taken < text.size() && pieces_can_start(text[taken])) break;
        }
        bytes_alone_ += taken;
        return taken;
    }
    // Text tokenized on the reading thread outside the parallel pieces.
    std::uint64_t bytes_alone() const { return bytes_alone_; }
    void count_alone(std::size_t bytes) { bytes_alone_ += bytes; }

    // A piece for the records after the ones joined so far; its storage is
    // that of a piece joined before, where there is one.
    std::unique_ptr<Piece> fresh_piece(char separator, std::size_t expected_rows) {
        std::unique_ptr<Piece> piece;
        if (spare_.empty()) {
            piece = std::make_unique<Piece>(CsvTableSink({}, CsvColumnBuilder::Role::Skip, 0, 0), separator);
        } else {
            piece = std::move(spare_.back());
            spare_.pop_back();
        }
        piece->restart_after(joined(), expected_rows);
        return piece;
    }

    void take(std::unique_ptr<Piece> next, std::string_view text) {
        assert(!text.empty());
        const bool cut_at_record = !open_ || open_->tokenizer.at_record_start_before(text.front());
        if (!cut_at_record) {
            open_->tokenizer.feed(text);
            bytes_alone_ += text.size();
            spare_.push_back(std::move(next));
            return;
        }
        close_open();
        if (next->failure) std::rethrow_exception(next->failure);
        taken_.push_back(std::move(next));
        open_ = taken_.back().get();
    }

    // Joins the pieces taken so far into the head, the last one only when it
    // ended at a record start, so that later pieces continue the kinds they
    // decided.
    void join_taken() {
        std::vector<CsvTableSink*> sinks = pick_for_join(END_OF_TEXT);
        if (!sinks.empty()) joined().absorb(sinks, pool_);
        release_joined();
    }
    // join_taken() in two halves around a job of the pool that joins the
    // columns as tasks besides its other work: begin_join() gives the number
    // of column tasks, join_column() is one, end_join() completes the join.
    // Pieces made in between start after the records joined before. `next`
    // is the first character after the text taken so far.
    std::size_t begin_join(char next) {
        std::vector<CsvTableSink*> sinks = pick_for_join(next);
        return sinks.empty() ? 0 : joined().begin_absorb(std::move(sinks));
    }
    void join_column(std::size_t i) { joined().absorb_column(i); }
    void end_join() {
        if (!joining_.empty()) joined().end_absorb();
        release_joined();
    }

    // End of the file. Throws CsvSyntaxError for a quoted field never closed.
    void finish() {
        assert(joining_.empty());
        if (open_) open_->tokenizer.finish(lines_before_);
        close_open();
        join_taken();
    }

    // The head, with every piece joined into it; call after finish().
    std::unique_ptr<Piece> release_head() {
        assert(!open_ && taken_.empty() && joining_.empty());
        return std::move(head_);
    }

private:
    // Moves the pieces to join next from the taken ones to the joining ones.
    std::vector<CsvTableSink*> pick_for_join(char next) {
        assert(joining_.empty());
        if (open_ && open_->tokenizer.at_record_start_before(next)) close_open();
        std::vector<CsvTableSink*> sinks;
        for (auto& piece : taken_) {
            if (piece.get() == open_) continue;
            sinks.push_back(&piece->sink);
            joining_.push_back(std::move(piece));
        }
        std::erase(taken_, nullptr);
        return sinks;
    }
    void release_joined() {
        for (auto& piece : joining_) spare_.push_back(std::move(piece));
        joining_.clear();
    }

    // The open piece ended at a record start or at the end of the file.
    void close_open() {
        if (!open_) return;
        lines_before_ += open_->tokenizer.lines_passed();
        open_ = nullptr;
    }

    std::unique_ptr<Piece> head_;
    std::vector<std::unique_ptr<Piece>> taken_;  // not yet joined, in file order
    std::vector<std::unique_ptr<Piece>> joining_;  // being joined
    std::vector<std::unique_ptr<Piece>> spare_;  // joined or unused, their storage kept
    Piece* open_;  // the last piece taken, while the text after it may belong to it
    WorkerPool& pool_;
    std::uint64_t lines_before_ = 0;
    std::uint64_t bytes_alone_ = 0;
};

struct Pass {
    std::unique_ptr<Piece> head;  // holds the joined sink
    char separator;
    std::uint64_t bytes_alone = 0;
    CsvTableSink& sink() { return head->sink; }
};

// One complete read of the file. With `separator` unset it is detected from the
// file's first characters.
//
// The head (the first records) is tokenized alone. After it the text goes in
// blocks of a few pieces per thread: each block is cut into pieces at record
// boundaries, the pieces are tokenized in parallel while the next block is
// read (TextBlocks), and joined in file order. At most two blocks of text and
// one block of unjoined columns are held besides the joined columns.
Pass read_pass(const std::string& path, TextEncoding encoding, std::optional<char> separator,
               const LinesLeftOut& left_out, std::vector<CsvColumnBuilder::Role> roles, CsvColumnBuilder::Role other,
               const ColumnChoice& chosen, std::optional<std::size_t> known_rows, const LoadControl& control,
               const CsvReadOptions& options, WorkerPool& pool) {
    DecodedFileReader reader(path, encoding, options.decode_piece_bytes, left_out);
    std::string text_read;
    // Enough bytes for the sample's characters in any of the encodings.
    read_into(reader, text_read, std::max(4 * SEPARATOR_SAMPLE_CHARS + 4, head_bytes_of(options)));
    char sep = separator ? *separator : separator_of_text_start(text_read, reader.at_end());

    // The head may end inside a record: the loop below feeds the head on to
    // where its tokenizer stands at a record start.
    const std::size_t head_end =
        reader.at_end() ? text_read.size() : std::min(head_bytes_of(options), text_read.size());
    const std::string_view head_text(text_read.data(), head_end);
    const std::size_t expected_rows = known_rows ? *known_rows : expected_records(head_text, reader.file_size());
    const std::uint64_t max_cells = max_text_table_cells(reader.file_size());
    CsvTableSink head_sink(std::move(roles), other, expected_rows, max_cells);
    if (chosen) head_sink.choose_columns(chosen);
    Pass pass{std::make_unique<Piece>(std::move(head_sink), sep), sep, 0};
    pass.head->tokenizer.feed(head_text);
    const double rows_per_byte = double(pass.sink().rows() + 1) / double(std::max<std::size_t>(head_end, 1));
    const std::size_t threads = pool.threads();
    PieceChain chain(std::move(pass.head), pool);
    chain.count_alone(head_end);
    control.advance(reader.share_read());

    // The blocks after the head: a few pieces per thread each, of the records
    // that start in them. Without any cut in it (one record longer than a block, or
    // quotes that mislead the cut search) a block is cut anywhere; the chain
    // joins such pieces on.
    const std::size_t piece_bytes = std::max<std::size_t>(options.piece_bytes, 1);
    TextBlocks blocks(reader, piece_bytes, threads * pieces_per_thread(reader.file_size(), threads, piece_bytes));
    std::string_view text = blocks.next(std::string_view(text_read).substr(head_end), pool);
    control.advance(blocks.share_read());
    // Column tasks that join the pieces of the block before, in the next job.
    std::size_t join_tasks = 0;
    while (!text.empty()) {
        if (!chain.pieces_can_start(text.front())) {
            assert(join_tasks == 0);
            text = blocks.next(text.substr(chain.feed_head_to_record_start(text)), pool);
            control.advance(blocks.share_read());
            continue;
        }
        const std::vector<std::size_t> starts = blocks.piece_starts();
        const std::size_t cut = starts.back();
        const std::string_view body = text.substr(0, cut);
        const std::size_t count = starts.size() - 1;
        auto piece_text = [&](std::size_t j) { return body.substr(starts[j], starts[j + 1] - starts[j]); };

        std::vector<std::unique_ptr<Piece>> pieces(count);
        for (std::size_t j = 0; j < count; ++j) {
            const auto rows = std::size_t(double(piece_text(j).size()) * rows_per_byte * 1.1) + 16;
            pieces[j] = chain.fresh_piece(sep, rows);
        }
        std::string_view next_text;
        {
            // One job tokenizes this block's pieces, joins the columns of the
            // block before and reads the next block, while this thread does
            // its own share of that read.
            blocks.prepare(text.substr(cut));
            const std::size_t read_tasks = blocks.tasks();
            pool.start(count + join_tasks + read_tasks, [&](std::size_t j) {
                if (j >= count + join_tasks) {
                    blocks.task(j - count - join_tasks);
                    return;
                }
                if (j >= count) {
                    chain.join_column(j - count);
                    return;
                }
                try {
                    pieces[j]->tokenizer.feed(piece_text(j));
                } catch (...) {
                    pieces[j]->failure = std::current_exception();
                }
            });
            try {
                blocks.on_reader_thread();
            } catch (...) {
                pool.wait();  // the pieces are still being tokenized
                throw;
            }
            pool.wait();
            next_text = blocks.finish();
        }
        chain.end_join();
        for (std::size_t j = 0; j < count; ++j) chain.take(std::move(pieces[j]), piece_text(j));
        join_tasks = chain.begin_join(next_text.empty() ? PieceChain::END_OF_TEXT : next_text.front());
        text = next_text;
        control.advance(blocks.share_read());
    }
    pool.run(join_tasks, [&](std::size_t i) { chain.join_column(i); });
    chain.end_join();
    chain.finish();
    Pass done{nullptr, sep, chain.bytes_alone()};
    // The chain hands its head back with every piece joined into it.
    done.head = chain.release_head();
    if (!done.sink().has_header()) throw CsvSyntaxError("No columns to parse from file");
    if (done.sink().over_cell_limit()) throw CsvCellLimitError(done.sink().rows(), done.sink().columns().size(), done.sink().max_cells());
    return done;
}

} // namespace

// Progress: the first read is most of the work; finishing the columns (their
// normalization included) and a second read for misled columns share the rest.
CsvTable read_csv_table(const std::string& path, TextEncoding encoding, CsvTyping typing, const LoadControl& control,
                        const CsvReadOptions& options, const CsvDialect& dialect, const ColumnChoice& chosen) {
    using Role = CsvColumnBuilder::Role;
    // The direct route decides between both readings as it goes; one mark
    // alone is the simple route's normalization with that reading only.
    if (dialect.decimal != DecimalMark::Either) typing = CsvTyping::TextThenNormalize;
    Role first_role = typing == CsvTyping::Direct ? Role::Typed : Role::TextOnly;
    WorkerPool pool(options.threads ? options.threads : threads_for(path, options));
    control.advance(0.0);
    Pass pass =
        read_pass(path, encoding, dialect.separator, dialect.left_out, {}, first_role, chosen, std::nullopt,
                  control.stage(0.0, 0.8), options, pool);
    const std::size_t rows = pass.sink().rows();
    std::vector<std::string> names = pass.sink().names();
    auto& builders = pass.sink().columns();

    // Columns are finished (and normalized) each on its own, in parallel; the
    // ones not chosen are left out.
    std::vector<std::optional<Column>> columns(builders.size());
    std::vector<bool> built(builders.size());
    for (std::size_t i = 0; i < builders.size(); ++i) built[i] = builders[i].role() != Role::Skip;
    pool.run(builders.size(), [&](std::size_t i) {
        if (!built[i]) return;
        columns[i] = builders[i].finish(names[i], rows);
        builders[i] = CsvColumnBuilder(Role::Skip, 0, 0);
        if (first_role == Role::TextOnly) columns[i] = csv_typed_column(*columns[i], dialect.decimal);
    });
    std::vector<CsvColumnBuilder>().swap(builders);
    control.advance(0.9);
    std::vector<Role> again(columns.size(), Role::Skip);
    bool read_again = false;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (built[i] && !columns[i]) { again[i] = Role::TextOnly; read_again = true; }
    }

    // Columns whose first value misled the direct route take the simple one.
    if (read_again) {
        Pass second = read_pass(path, encoding, pass.separator, dialect.left_out, again, Role::Skip, {}, rows,
                                control.stage(0.9, 1.0), options, pool);
        auto& text_builders = second.sink().columns();
        if (second.sink().rows() != rows || text_builders.size() != columns.size())
            throw TextReadError("the file changed while it was read: '" + path + "'");
        pool.run(columns.size(), [&](std::size_t i) {
            if (!built[i] || columns[i]) return;
            Column typed = csv_typed_column(*text_builders[i].finish(names[i], rows));
            auto numeric = normalized_column(typed);
            columns[i] = numeric ? std::move(*numeric) : std::move(typed);
        });
    }

    std::vector<Column> finished;
    finished.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        assert(built[i] == columns[i].has_value());
        if (built[i]) finished.push_back(std::move(*columns[i]));
    }
    Dataset data(std::move(finished));
    if (typing == CsvTyping::TextThenNormalize) data = normalize_types(data, control.stage(0.9, 1.0), dialect.decimal);
    control.advance(1.0);
    return CsvTable{std::move(data), pass.separator, pass.bytes_alone};
}

char detect_csv_separator(const std::string& path, TextEncoding encoding, const LinesLeftOut& left_out) {
    // Enough bytes for the sample's characters in any of the encodings.
    DecodedFileReader reader(path, encoding, 4 * SEPARATOR_SAMPLE_CHARS + 4, left_out);
    std::string text;
    read_into(reader, text, 4 * SEPARATOR_SAMPLE_CHARS + 4);
    return separator_of_text_start(text, reader.at_end());
}

} // namespace veltaro
