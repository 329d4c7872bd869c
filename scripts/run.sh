#!/usr/bin/env bash
# Installs the packages, makes a release build and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
bash scripts/build-release.sh

exec build/release/KSVTools "$@"
