#!/usr/bin/env bash
# Builds a libFuzzer target with clang and runs it for a while.
# Usage: scripts/fuzz.sh TARGET SECONDS   (TARGET: xml)
# Not part of CI. Findings (crash-*, leak-*, timeout-*) land in build-fuzz/.
set -euo pipefail
target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus-$target"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/foundation" -I"$root/xml")
case "$target" in
  xml)
    sources=("$root/tests/fuzz/fuzz_xml.cpp" "$root"/xml/*.cpp "$root"/foundation/*.cpp)
    seeds=("$root"/tests/fixtures/xml/*.xml) ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
clang++ "${flags[@]}" "${sources[@]}" -o "$out/fuzz-$target"
cp -n "${seeds[@]}" "$out/corpus-$target/" 2>/dev/null || true
cd "$out"
ASAN_OPTIONS=detect_leaks=1 "./fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 "corpus-$target"
