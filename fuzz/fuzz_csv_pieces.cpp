// The parallel CSV reader against the one-pass read of the same file. A file
// is split only beyond its first 256 KB, far above what fuzzing feeds; so the
// first input bytes choose tiny splits (threads, head, piece and decode
// sizes), the encoding and the typing route, and the rest is the file. Each
// split must give exactly the one-pass Dataset, or the same failure: anything
// else aborts as a finding, as does anything but the reader's own errors.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "FuzzFile.h"
#include "core/data/csv/CsvTableReader.h"
#include "core/data/csv/CsvTableSink.h"
#include "support/DatasetDifference.h"

namespace {

using namespace veltaro;

constexpr std::size_t OPTION_BYTES = 4;
// Every piece restarts all columns and fills its records' missing cells up to
// the cell limit before the join tells it the rows before it: at most this
// many pieces per input keep an input within the fuzzer's time limit.
constexpr std::size_t MAX_PIECES = 16;

using Read = std::variant<CsvTable, std::string>;  // the table, or the failure's message

Read read(const std::string& path, TextEncoding encoding, CsvTyping typing, const CsvReadOptions& options) {
    try {
        return read_csv_table(path, encoding, typing, {}, options);
    } catch (const TextReadError& e) {
        return std::string(e.what());
    } catch (const CsvSyntaxError& e) {
        return std::string(e.what());
    } catch (const CsvCellLimitError& e) {
        return std::string(e.what()) + ": " + std::to_string(e.rows) + " x " + std::to_string(e.columns);
    }
}

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "the split read differs from the one pass: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < OPTION_BYTES) return 0;
    const std::size_t file_bytes = size - OPTION_BYTES;
    const TextEncoding encoding = TextEncoding(data[0] % ENCODINGS.size());
    const CsvTyping typing = data[0] & 0x80 ? CsvTyping::TextThenNormalize : CsvTyping::Direct;
    const std::size_t least_piece = file_bytes / MAX_PIECES + 1;
    CsvReadOptions split;
    split.threads = 1 + (data[0] >> 2) % 4;
    split.decode_piece_bytes = 16 + std::size_t(data[1]) * 8;
    split.head_bytes = 1 + std::size_t(data[2]) * 4;
    split.piece_bytes = std::max(least_piece, 1 + std::size_t(data[3]) * 4);
    // The whole file as the head, on one thread. (Sizes far beyond the file
    // would reserve their buffers in vain, gigabytes of address space.)
    const CsvReadOptions one_pass{1, DecodedFileReader::DEFAULT_PIECE_BYTES, file_bytes + 1, file_bytes + 1};

    const std::string path = fuzz::write_input(data + OPTION_BYTES, file_bytes, ".csv");
    const Read one = read(path, encoding, typing, one_pass);
    const Read pieces = read(path, encoding, typing, split);
    if (one.index() != pieces.index()) finding("one of them failed");
    if (const auto* message = std::get_if<std::string>(&one)) {
        if (*message != std::get<std::string>(pieces)) finding("'" + *message + "' against '" + std::get<std::string>(pieces) + "'");
        return 0;
    }
    const CsvTable& a = std::get<CsvTable>(one);
    const CsvTable& b = std::get<CsvTable>(pieces);
    if (a.separator != b.separator) finding("the separators differ");
    if (auto difference = test::first_difference(a.data, b.data)) finding(*difference);
    return 0;
}
