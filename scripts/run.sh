#!/usr/bin/env bash
# Installs the packages, makes the release build and starts the program with the given
# arguments. Without a display the program runs on Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/build-release.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display; the program runs offscreen" >&2
  export QT_QPA_PLATFORM=offscreen
fi
exec build/release/KSVTools "$@"
