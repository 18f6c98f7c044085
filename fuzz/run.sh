#!/bin/sh
# Builds the fuzz targets with clang and runs each for SECONDS (default 60)
# on a fresh corpus of the seeds in a temp folder. The saved regression inputs
# stay out of it: they are slow by nature (each one is at a reader's limits)
# and the test suite replays them anyway. Each finding is copied into
# tests/fuzz-regressions/<target>/, where
# the ordinary test suite replays it from then on (commit it with the fix).
# The temp folder is removed after a run without findings unless
# VELTARO_FUZZ_KEEP=1 asks to keep the grown corpora.
#   fuzz/run.sh [SECONDS] [TARGET...]     TARGET: csv csv_pieces log workbook
set -eu
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-csv csv_pieces log workbook}
src=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTARO_FUZZ_BUILD:-$src/build-fuzz}
regressions=$src/tests/fuzz-regressions

CC=clang-14 CXX=clang++-14 cmake -S "$src" -B "$build" -DVELTARO_BUILD_FUZZ=ON \
  -DVELTARO_BUILD_TESTS=OFF -DVELTARO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

work=$(mktemp -d /tmp/veltaro-fuzz-run.XXXXXX)
"$build/bin/fuzz_seeds" "$work/seeds"
cp "$src"/tests/data/xls/*.xls "$work/seeds/workbook/"
echo "corpora and findings: $work"

# glib and libgsf have no frame pointers: the workbook target needs the slow
# unwinder to show the way of a leak through them.
pids=
for t in $targets; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  cp "$work/seeds/$t"/* "$work/$t/corpus/"
  unwind=1; [ "$t" = workbook ] && unwind=0
  (cd "$work/$t" && ASAN_OPTIONS="fast_unwind_on_malloc=$unwind" "$build/bin/fuzz_$t" corpus \
     -max_len=65536 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_total_time="$seconds" \
     -artifact_prefix=findings/ -print_final_stats=1 >log.txt 2>&1) &
  pids="$pids $!"
done
status=0
for p in $pids; do wait "$p" || status=1; done
for t in $targets; do
  echo "== $t: findings: $(ls "$work/$t/findings" | wc -l)"
  grep -E "stat::number_of_executed_units|stat::average_exec_per_sec|ERROR|SUMMARY" "$work/$t/log.txt" || true
  if [ -n "$(ls "$work/$t/findings")" ]; then tail -n 60 "$work/$t/log.txt"; fi
  for f in "$work/$t/findings"/*; do
    [ -f "$f" ] || continue
    mkdir -p "$regressions/$t"
    cp "$f" "$regressions/$t/"
    echo "   new regression input: tests/fuzz-regressions/$t/$(basename "$f")"
  done
done
if [ $status -eq 0 ] && [ "${VELTARO_FUZZ_KEEP:-0}" != 1 ]; then rm -rf "$work"; fi
exit $status
