#!/usr/bin/env bash
# Configures and builds the release configuration (optimised, no sanitizers, warnings as errors,
# the tests included) in build/release, so that a warning only the optimiser finds cannot go
# unseen in the program or its tests. The test script builds all of it; the run command builds
# only the targets it names.
#   bash scripts/build-release.sh [target...]
#   KSV_JOBS sets the number of parallel compile jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/release
# Configured every time: a subsystem folder added since the last run is only picked up then.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSV_SANITIZE=OFF -DKSV_BUILD_TESTS=ON \
  -DKSV_BUILD_BENCH=OFF > /dev/null
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build_dir" --parallel "${KSV_JOBS:-$(nproc)}" "${targets[@]}"
