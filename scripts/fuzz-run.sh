#!/usr/bin/env bash
# Builds one fuzz target of fuzz/ with clang (libFuzzer, ASan, UBSan) and runs it on its seed
# corpus for the given number of seconds (default 600). Run by hand; not part of the test build
# or CI.
#   bash scripts/fuzz-run.sh reply [seconds]      serial reply lines: framing, line check, match, hand-over
#   bash scripts/fuzz-run.sh webreply [seconds]   web-API JSON replies: normalise, check, flatten, convert
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: fuzz-run.sh reply|webreply [seconds]}
seconds=${2:-600}
here=fuzz/$target

# The libraries each target runs through, and the longest input worth trying.
case $target in
    reply) libraries=(src/platform src/comm/serial); max_len=3072 ;;
    webreply) libraries=(src/platform src/comm/serial src/comm/webapi); max_len=20000 ;;
    *) echo "unknown fuzz target: $target (reply or webreply)" >&2; exit 2 ;;
esac

shopt -s globstar
sources=("$here"/*.cpp)
for library in "${libraries[@]}"; do sources+=("$library"/**/*.cpp); done

out=build/fuzz-$target
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isrc "${sources[@]}" -lcurl -lcrypto -lpthread -o "$out/${target}_fuzz"

# Every analysed reply is traced to standard error; close it in the target (mask 2).
"$out/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -close_fd_mask=2 \
  -dict="$here/$target.dict" "$out/corpus" "$here/corpus"
