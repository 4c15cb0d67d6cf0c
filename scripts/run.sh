#!/usr/bin/env bash
# Builds the program and runs it: with options, passes them on; with none,
# renders the showcase deck to showcase.pdf.
set -euo pipefail
TQ_ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$TQ_ROOT/scripts/setup.sh"
tq_install_packages
tq_build "$TQ_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
if [ $# -eq 0 ]; then
  set -- -i "$TQ_ROOT/examples/playing-cards.xml" -o showcase.pdf
fi
exec "$TQ_ROOT/build/tavroquenel" "$@"
