#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh veltaro veltaro-cli
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run Veltaro under a virtual display instead:  xvfb-run -a build/bin/veltaro $*" >&2
  exit 1
fi
exec build/bin/veltaro "$@"
