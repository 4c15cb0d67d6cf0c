#!/usr/bin/env bash
# Builds the sanitizer tree and runs every test.
set -euo pipefail
TQ_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$TQ_ROOT/scripts/setup.sh"
tq_install_packages
tq_build "$TQ_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DTQ_SANITIZE=ON -DTQ_WERROR=ON
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The client that drives Chromium in the live preview's browser tests.
bash "$TQ_ROOT/scripts/setup_browser.sh" "$TQ_ROOT/build-asan/browser"
cd "$TQ_ROOT/build-asan"
ctest --output-on-failure -j"$(nproc)"
