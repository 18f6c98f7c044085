#!/bin/sh
# Builds the fuzz targets with clang and runs each for SECONDS (default 60)
# on a fresh seed corpus in a temp folder. Findings land in that folder.
#   fuzz/run.sh [SECONDS] [TARGET...]     TARGET: csv log workbook
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-csv log workbook}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTARO_FUZZ_BUILD:-$src/build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S "$src" -B "$build" -DVELTARO_BUILD_FUZZ=ON \
  -DVELTARO_BUILD_TESTS=OFF -DVELTARO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8

work=$(mktemp -d /tmp/veltaro-fuzz-run.XXXXXX)
"$build/bin/fuzz_seeds" "$work/seeds"
cp "$src"/tests/data/xls/*.xls "$work/seeds/workbook/"
echo "corpora and findings: $work"

pids=
for t in $targets; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$work/seeds/$t"/* "$work/$t/corpus/"
  (cd "$work/$t" && "$build/bin/fuzz_$t" corpus -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
     -malloc_limit_mb=1024 -max_total_time="$seconds" -artifact_prefix=findings/ -print_final_stats=1 \
     >log.txt 2>&1) &
  pids="$pids $!"
done
status=0
for p in $pids; do wait "$p" || status=1; done
for t in $targets; do
  echo "== $t: $(grep -c . "$work/$t/log.txt") log lines, findings: $(ls "$work/$t/findings" | wc -l)"
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY" "$work/$t/log.txt" || true
done
exit $status
