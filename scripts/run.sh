#!/usr/bin/env bash
# Installs the packages, makes a release build and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/build-release.sh

build_dir=build/release
if [ ! -x "$build_dir/KSVTools" ]; then
  echo "run: the program's windows are not built yet; the build holds the protocol and data libraries only" >&2
  exit 1
fi
exec "$build_dir/KSVTools" "$@"
