#!/usr/bin/env bash
# Builds the web-API reply fuzz target with clang (libFuzzer, ASan, UBSan) and runs it on its
# seed corpus for the given number of seconds (default 600). Not part of the test build or CI.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../../../.."

seconds=${1:-600}
out=build/fuzz-webreply
mkdir -p "$out/corpus"

# The web-API library and the serial library and platform layer beneath it.
sources=("$here/JsonReplyFuzz.cpp" src/platform/*.cpp src/comm/serial/*.cpp src/comm/webapi/*.cpp)

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isrc "${sources[@]}" -lcurl -lcrypto -lpthread -o "$out/webreply_fuzz"

# Every check writes a trace line to standard error; close it in the target (mask 2).
"$out/webreply_fuzz" -max_total_time="$seconds" -max_len=20000 -close_fd_mask=2 \
  -dict="$here/webreply.dict" "$out/corpus" "$here/corpus"
