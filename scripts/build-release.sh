#!/usr/bin/env bash
# Configures and builds the release build (optimised, no sanitizers, warnings as errors) in
# build/release; the run command starts the program from there and the test script builds it
# too, so that a warning only the optimiser finds cannot go unseen.
#   KSV_JOBS sets the number of parallel compile jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build/release
# Configured every time: a subsystem folder added since the last run is only picked up then.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSV_BUILD_TESTS=OFF -DKSV_BUILD_BENCH=OFF > /dev/null
cmake --build "$build_dir" --parallel "${KSV_JOBS:-$(nproc)}"
