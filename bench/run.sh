#!/usr/bin/env bash
# Generates the benchmark inputs (once) and runs every benchmark on a Release build.
# Usage: bench/run.sh [BUILD_DIR] [DATA_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
data=${2:-/tmp/bench-data}
gen=""
for candidate in "$root/../shared/bench/gen_data.py" "$root/../../shared/bench/gen_data.py" /work/shared/bench/gen_data.py; do
  [ -f "$candidate" ] && { gen=$candidate; break; }
done
if [ -n "$gen" ] && { [ ! -f "$data/wide.csv" ] || [ ! -f "$data/flight.log" ] || [ ! -f "$data/wide.xlsx" ]; }; then
  # The generator needs Debian's numpy and openpyxl.
  if ! /usr/bin/python3 -c 'import numpy, openpyxl' 2>/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get install -y -q python3-numpy python3-openpyxl >/dev/null
  fi
  mkdir -p "$data"
  /usr/bin/python3 "$gen" --out "$data" --which a,b,c,d
fi
export VELTARO_BENCH_DATA=$data VELTARO_BENCH_WIDE_CSV=$data/wide.csv QT_QPA_PLATFORM=offscreen
bash "$root/bench/run_csv_bench.sh" "$build" "$data"
for b in "$build"/bin/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
done
