#!/usr/bin/env bash
# Generates the benchmark inputs (once, with bench/gen) and runs every benchmark
# (every build/bin/*_bench) on a Release build.
# Usage: bench/run.sh [BUILD_DIR] [DATA_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/bench-data}
# 1,000,000-row CSVs, a log of 250,000 time stamps and a 100,000-row workbook;
# a 10,000,000-row wide CSV; a log of 1,000,000 time stamps for the table refresh;
# restarting time lines at 1,000,000 and 10,000,000 rows.
sh "$root/bench/make_inputs.sh" "$build" "$data" --which a,b,c,d
sh "$root/bench/make_inputs.sh" "$build" "$data/10m" --which a --rows 10000000
sh "$root/bench/make_inputs.sh" "$build" "$data/1m-stamps" --which c --rows 4000000
# The wide CSV as recordings one after the other, its time line starting again:
# two of 500,000 rows, and ten of 1,000,000.
sh "$root/bench/make_inputs.sh" "$build" "$data/restart" --which a --recordings 2
sh "$root/bench/make_inputs.sh" "$build" "$data/10m-restart" --which a --rows 10000000 --recordings 10
export VELTARO_BENCH_DATA=$data VELTARO_BENCH_WIDE_CSV=$data/wide.csv VELTARO_BENCH_10M_CSV=$data/10m/wide.csv \
  VELTARO_BENCH_RESTART_CSV=$data/restart/wide.csv VELTARO_BENCH_10M_RESTART_CSV=$data/10m-restart/wide.csv \
  VELTARO_BENCH_LOG=$data/1m-stamps/flight.log QT_QPA_PLATFORM=offscreen
bash "$root/bench/run_csv_bench.sh" "$build" "$data"
# The read side by side with DuckDB's (installed from npm for the run), at
# 1,000,000 and 10,000,000 rows; plot of 10,000,000 rows.
sh "$root/bench/peer_duckdb.sh" "$build" "$data/wide.csv" 1m
sh "$root/bench/peer_duckdb.sh" "$build" "$data/10m/wide.csv" 10m
sh "$root/bench/run_plot_bench.sh" "$build" "$data"
# The window's own figures as NAME VALUE UNIT lines, measured in the real window.
"$build/bin/window_figures"
# The derived channels' figures as NAME VALUE UNIT lines.
"$build/bin/channel_figures"
# compare_bench ends its report with compare_redraw_5x1m4_ms, compare_hover_5x1m4_ms
# and compare_memory_x (resident memory of the current file and five runs
# drawn, per byte of the six files).
for b in "$build"/bin/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
done
