#!/usr/bin/env bash
# Configures and builds Veltaro (Release) into build/. Targets may be named
# (e.g. veltaro veltaro-cli); without any, everything is built.
# BUILD_DIR, BUILD_TYPE and CMAKE_ARGS (extra cmake options) steer it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
# One compile job per core, but no more than memory holds: a Debug compile of
# the window's sources under the sanitizers takes up to 0.9 GB. JOBS overrides.
jobs=$(nproc)
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((available_kb / (1024 * 1024)))
if [ "$by_memory" -ge 1 ] && [ "$by_memory" -lt "$jobs" ]; then jobs=$by_memory; fi
jobs=${JOBS:-$jobs}
read -r -a extra <<<"${CMAKE_ARGS:-}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${extra[@]}" >/dev/null
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
# Other work on the machine can still take the memory: a compiler killed for it
# fails the build, so it goes on once more with two jobs (a real error fails again).
if ! cmake --build "$BUILD_DIR" -j"$jobs" "${targets[@]}"; then
  echo "build: failed with $jobs jobs; going on with 2" >&2
  cmake --build "$BUILD_DIR" -j2 "${targets[@]}"
fi
