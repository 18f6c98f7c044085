#!/bin/sh
# Makes the benchmark inputs in DIR with this tree's generator (bench/gen),
# passing GENERATOR_OPTIONS on. The files are a pure function of the options,
# so they are made again only when the options or the generator changed.
# Usage: bench/make_inputs.sh BUILD_DIR DIR [GENERATOR_OPTIONS...]
set -eu
build=$1
dir=$2
shift 2
gen=$build/bin/gen_bench_data
if [ ! -x "$gen" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        echo "bench: no build in $build: build it first (scripts/build.sh)" >&2
        exit 1
    fi
    cmake --build "$build" --target gen_bench_data >/dev/null
fi
stamp=$dir/.generated-with
wanted="$*"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && [ ! "$gen" -nt "$stamp" ]; then
    exit 0
fi
mkdir -p "$dir"
rm -f "$stamp"
"$gen" --out "$dir" "$@"
printf '%s' "$wanted" >"$stamp"
