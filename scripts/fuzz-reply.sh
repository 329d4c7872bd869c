#!/usr/bin/env bash
# Builds the reply fuzz target with clang (libFuzzer, ASan, UBSan) and runs it on its seed
# corpus for the given number of seconds (default 600). Not part of the test build or CI.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
out=build/fuzz
mkdir -p "$out/corpus"

# The whole serial library and the platform layer it stands on.
sources=(fuzz/ReplyFuzz.cpp src/platform/*.cpp src/comm/serial/*.cpp)

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isrc "${sources[@]}" -lcurl -lcrypto -lpthread -o "$out/reply_fuzz"

# The trace of every analysed line goes to standard error; close it in the target (mask 2).
"$out/reply_fuzz" -max_total_time="$seconds" -max_len=3072 -close_fd_mask=2 \
  -dict=fuzz/reply.dict "$out/corpus" fuzz/corpus/reply
