#!/usr/bin/env bash
# Builds one fuzz target of fuzz/ with clang (libFuzzer, ASan, UBSan) and runs it on its seed
# corpus for the given number of seconds (default 600). Run by hand; not part of the test build
# or CI.
#   bash scripts/fuzz-run.sh reply [seconds]      serial reply lines: framing, line check, match, hand-over
#   bash scripts/fuzz-run.sh webreply [seconds]   web-API JSON replies: normalise, check, flatten, convert
#   bash scripts/fuzz-run.sh replyhub [seconds]   serial replies on into an 18-unit hub: converters, post-reply step
#   bash scripts/fuzz-run.sh ioddfile [seconds]   IODD files: load, link, every query, menu and process-data decoding
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: fuzz-run.sh reply|webreply|replyhub|ioddfile [seconds]}
seconds=${2:-600}
here=fuzz/$target

# The libraries each target runs through, and the longest input worth trying.
defines=()
case $target in
    reply) libraries=(src/platform src/comm/serial); max_len=3072 ;;
    webreply) libraries=(src/platform src/comm/serial src/comm/webapi); max_len=20000 ;;
    replyhub) libraries=(src/platform src/comm/serial src/data); max_len=3072 ;;
    ioddfile) libraries=(src/platform src/comm/serial src/iodd); max_len=160000
              # The standard definitions are taken from res/ of the checkout the target runs in.
              defines=(-DKSV_BUILD_DATA_DIR=\"res\" -DKSV_INSTALL_DATA_DIR=\"res\") ;;
    *) echo "unknown fuzz target: $target (reply, webreply, replyhub or ioddfile)" >&2; exit 2 ;;
esac

# The real device files beside the checkout seed the IODD target; they are read, never copied in.
seeds=("$here/corpus")
if [[ $target == ioddfile ]]; then
    for shared in ../shared/iodd/community-examples ../shared/iodd/devices; do
        [[ -d $shared ]] && seeds+=("$shared")
    done
fi

shopt -s globstar
sources=("$here"/*.cpp)
for library in "${libraries[@]}"; do sources+=("$library"/**/*.cpp); done

out=build/fuzz-$target
mkdir -p "$out/corpus"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -Isrc -Itests -Ibench "${defines[@]}" "${sources[@]}" -lcurl -lcrypto -lpugixml -lpthread -o "$out/${target}_fuzz"

# The debug output stays off unless KSV_DEBUG_OUTPUT is set; standard error is closed in the
# target all the same (mask 2), so that a trace asked for by hand does not flood the terminal.
"$out/${target}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -close_fd_mask=2 \
  -dict="$here/$target.dict" "$out/corpus" "${seeds[@]}"
