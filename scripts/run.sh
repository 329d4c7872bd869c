#!/usr/bin/env bash
# Installs the packages, makes the release build and starts the program with the given
# arguments, in the folder it was called from (where the debug run modes write their file).
# Without a display the program runs on Qt's offscreen platform.
#   KSV_JOBS sets the number of parallel compile jobs (default: every processor).
set -euo pipefail
caller_dir=$PWD
cd "$(dirname "$0")/.."
repo_dir=$PWD

bash scripts/deps.sh
bash scripts/build-release.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  # Nothing can be seen offscreen, so the debug trace shows what the program does.
  echo "run: no display; the program runs offscreen with its debug trace on standard error" >&2
  export QT_QPA_PLATFORM=offscreen
  export KSV_DEBUG_OUTPUT=${KSV_DEBUG_OUTPUT:-1}
fi
cd "$caller_dir"
exec "$repo_dir/build/release/KSVTools" "$@"
