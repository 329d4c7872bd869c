#!/usr/bin/env bash
# Installs the packages, makes a release build and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build_dir=build/release
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSV_BUILD_TESTS=OFF -DKSV_BUILD_BENCH=OFF
fi
cmake --build "$build_dir" --parallel "$(nproc)"

exec "$build_dir/KSVTools" "$@"
