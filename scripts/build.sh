#!/usr/bin/env bash
# Configures and builds Veltaro (Release) into build/. Targets may be named
# (e.g. veltaro veltaro-cli); without any, everything is built.
# BUILD_DIR, BUILD_TYPE and CMAKE_ARGS (extra cmake options) steer it.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
read -r -a extra <<<"${CMAKE_ARGS:-}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "${extra[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target "$@"
else
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi
