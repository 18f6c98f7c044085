#!/bin/sh
# Timed end-to-end read of the wide German CSV (1,000,000 rows, ";", decimal
# commas) through `veltaro-cli inspect --head 1`, normalization included.
# Usage: bench/run_csv_bench.sh [BUILD_DIR] [DATA_DIR]   (Release build expected)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/bench-data}
cli=$build/bin/veltaro-cli
file=$data/wide.csv
sh "$root/bench/make_inputs.sh" "$build" "$data" --which a,b,c,d
size=$(stat -c %s "$file")
"$cli" inspect --head 1 "$file" >/dev/null  # warm the page cache
for run in 1 2 3; do
    /usr/bin/time -v "$cli" inspect --head 1 "$file" 2>"$data/time.txt" >/dev/null
    secs=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$data/time.txt" | awk -F: '{print $NF + 60 * ($(NF-1))}')
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$data/time.txt")
    awk -v s="$secs" -v r="$rss" -v b="$size" -v n="$run" 'BEGIN {
        printf "run %d: %.2f s, %.0f MB/s, peak RSS %d KB (%.2f x file size)\n", n, s, b / 1e6 / s, r, r * 1024 / b }'
done
