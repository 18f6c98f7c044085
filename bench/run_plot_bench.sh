#!/bin/sh
# `veltaro-cli plot` of the 10,000,000-row wide CSV to a PNG, once with its
# time line ascending and once as ten recordings whose time line starts again:
# the wall time of each (median of PLOT_RUNS runs, default 3) and the peak
# resident memory over the file's size (the median run's, the larger of the
# two files). Prints `NAME VALUE UNIT`.
# Usage: bench/run_plot_bench.sh [BUILD_DIR] [DATA_DIR]   (Release build, inputs made by bench/run.sh)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/bench-data}
cli=$build/bin/veltaro-cli
runs=${PLOT_RUNS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Wall seconds and peak kilobytes of each run of plot on FILE, one line each.
plot_runs() {
    "$cli" plot "$1" "$out/chart.png" 2>/dev/null  # warm the page cache
    for run in $(seq "$runs"); do
        /usr/bin/time -f "%e %M" "$cli" plot "$1" "$out/chart.png" 2>&1 >/dev/null | tail -1
    done
}
ascending=$data/10m/wide.csv
restart=$data/10m-restart/wide.csv
plot_runs "$ascending" >"$out/ascending"
plot_runs "$restart" >"$out/restart"
echo "plot_10m_csv_s $(cut -d' ' -f1 "$out/ascending" | median) s"
echo "plot_10m_restart_csv_s $(cut -d' ' -f1 "$out/restart" | median) s"
rss_x() { cut -d' ' -f2 "$out/$1" | median | awk -v b="$(stat -c %s "$2")" '{ printf "%.2f\n", $1 * 1024 / b }'; }
printf '%s\n%s\n' "$(rss_x ascending "$ascending")" "$(rss_x restart "$restart")" | sort -n | tail -1 |
    awk '{ print "plot_10m_peak_rss_x " $1 " x" }'
