// gen_bench_data: writes the benchmarks' inputs, deterministically (the same
// arguments give byte-identical files; a shorter CSV is a prefix of a longer one).
//   gen_bench_data [--out DIR] [--which a,b,c,d] [--rows N] [--xlsx-rows N] [--seed S] [--recordings K]
//   a wide.csv    --rows rows (default 1,000,000) of German CSV, as K recordings
//                 whose time line starts again each (default 1)
//   b plain.csv   --rows rows of "," / "." CSV with an ISO timestamp
//   c flight.log  a JETI telemetry log with rows/4 time stamps
//   d wide.xlsx   --xlsx-rows rows (default 100,000) x 10 columns
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FlightLog.h"
#include "WideTables.h"

namespace {

using namespace veltaro::benchgen;

struct Options {
    std::filesystem::path out = "/tmp/bench-data";
    std::string which = "a,b,c,d";
    std::int64_t rows = 1'000'000;
    std::int64_t xlsx_rows = 100'000;
    std::uint64_t seed = 20240228;
    std::int64_t recordings = 1;
};

bool parse_count(std::string_view text, auto& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "gen_bench_data: %s\n"
                 "usage: gen_bench_data [--out DIR] [--which a,b,c,d] [--rows N] [--xlsx-rows N] [--seed S]"
                 " [--recordings K]\n",
                 problem);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage(("missing value after " + std::string(arg)).c_str());
        const std::string_view value = argv[++i];
        const bool parsed = arg == "--out"         ? (o.out = value, true)
                            : arg == "--which"     ? (o.which = value, true)
                            : arg == "--rows"      ? parse_count(value, o.rows)
                            : arg == "--xlsx-rows" ? parse_count(value, o.xlsx_rows)
                            : arg == "--seed"      ? parse_count(value, o.seed)
                            : arg == "--recordings" ? parse_count(value, o.recordings)
                                                   : false;
        if (!parsed) return usage(("bad option " + std::string(arg) + " " + std::string(value)).c_str());
    }
    if (o.rows < 4 || o.xlsx_rows < 1 || o.recordings < 1)
        return usage("--rows must be at least 4, --xlsx-rows and --recordings at least 1");

    std::vector<char> which;
    for (std::size_t at = 0; at <= o.which.size();) {
        const std::size_t comma = std::min(o.which.find(',', at), o.which.size());
        const std::string letter = o.which.substr(at, comma - at);
        if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'd')
            return usage(("--which takes letters from a,b,c,d; got " + o.which).c_str());
        which.push_back(letter[0]);
        at = comma + 1;
    }

    try {
        std::filesystem::create_directories(o.out);
        for (char w : which) {
            const char* name = w == 'a' ? "wide.csv" : w == 'b' ? "plain.csv" : w == 'c' ? "flight.log" : "wide.xlsx";
            const std::filesystem::path path = o.out / name;
            const std::uintmax_t bytes = w == 'a'   ? write_wide_csv(path, o.rows, o.seed, o.recordings)
                                         : w == 'b' ? write_plain_csv(path, o.rows, o.seed)
                                         : w == 'c' ? write_flight_log(path, o.rows / 4, o.seed)
                                                    : write_wide_xlsx(path, o.xlsx_rows, o.seed);
            std::printf("%-10s %12ju bytes  %s\n", name, bytes, path.c_str());
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_bench_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
