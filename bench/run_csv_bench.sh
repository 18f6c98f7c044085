#!/bin/sh
# The CSV reader on the wide German CSV (1,000,000 rows, ";", decimal commas):
# its parse throughput in-process (the csv_bench binary, median of 3) and a
# timed end-to-end `veltaro-cli inspect --head 1` (median of 3 runs: wall time
# and peak resident memory over the file's size). Prints `NAME VALUE UNIT`.
# Usage: bench/run_csv_bench.sh [BUILD_DIR] [DATA_DIR]   (Release build expected)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/bench-data}
cli=$build/bin/veltaro-cli
file=$data/wide.csv
if [ ! -f "$file" ]; then
    mkdir -p "$data"
    /usr/bin/python3 "$root/../../shared/bench/gen_data.py" --out "$data" --which a 2>/dev/null ||
        /usr/bin/python3 /work/shared/bench/gen_data.py --out "$data" --which a
fi
size=$(stat -c %s "$file")
median() { sort -n | sed -n 2p; }

VELTARO_BENCH_DATA=$data "$build/bin/csv_bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null |
    /usr/bin/python3 -c 'import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("aggregate_name") == "median"]
print("csv_parse_wide_mb_s %.0f MB/s" % (runs[0]["bytes_per_second"] / 1e6))'

"$cli" inspect --head 1 "$file" >/dev/null  # warm the page cache
times=$(mktemp)
trap 'rm -f "$times"' EXIT
for run in 1 2 3; do
    /usr/bin/time -f "%e %M" "$cli" inspect --head 1 "$file" 2>>"$times" >/dev/null
done
echo "inspect_wide_csv_s $(cut -d' ' -f1 "$times" | median) s"
cut -d' ' -f2 "$times" | median | awk -v b="$size" '{ printf "peak_rss_wide_csv_x %.2f x\n", $1 * 1024 / b }'
