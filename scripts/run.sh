#!/usr/bin/env bash
# Installs the packages, makes the release build and starts the program with the given
# arguments. Without a display the program runs on Qt's offscreen platform.
#   KSV_JOBS sets the number of parallel compile jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/build-release.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Nothing can be seen offscreen, so the debug trace shows what the program does.
  echo "run: no display; the program runs offscreen with its debug trace on standard error" >&2
  export QT_QPA_PLATFORM=offscreen
  export KSV_DEBUG_OUTPUT=${KSV_DEBUG_OUTPUT:-1}
fi
exec build/release/KSVTools "$@"
