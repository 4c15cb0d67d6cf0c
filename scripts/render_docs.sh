#!/usr/bin/env bash
# Renders the first page of every example deck to a PNG under docs/ (the
# pictures of the README), with pdftoppm.
#
# Usage: scripts/render_docs.sh [--references]
#   --references  also rewrites the low-resolution grey references that
#                 tests/e2e/test_examples.cpp compares against
#                 (tests/fixtures/examples/*.pgm); do this only after a
#                 deliberate change of an example, and look at the result;
#                 and the reference PDFs that tests/e2e/test_reference_output.cpp
#                 compares byte for byte (tests/fixtures/examples/*.pdf), after
#                 a deliberate change of the program's output.
# The program is taken from $TQ_BINARY, or built in build/ as scripts/run.sh does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
TQ_ROOT=$root
if [[ -z ${TQ_BINARY:-} ]]; then
  . "$root/scripts/setup.sh"
  tq_install_packages
  tq_build "$root/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
  TQ_BINARY=$root/build/tavroquenel
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"  # the examples name their fonts and images relative to the root
mkdir -p docs tests/fixtures/examples
for deck in examples/*.xml examples/*/*.xml; do
  name=$(basename "$deck" .xml)
  # A fixed creation date makes the file the same from run to run.
  SOURCE_DATE_EPOCH=0 "$TQ_BINARY" -i "$deck" -o "$work/$name.pdf"
  pdftoppm -png -r 50 -f 1 -l 1 -singlefile "$work/$name.pdf" "docs/$name"
  echo "docs/$name.png"
  if [[ ${1:-} == --references ]]; then
    pdftoppm -gray -aa no -aaVector no -r 20 -f 1 -l 1 -singlefile "$work/$name.pdf" "$work/$name"
    # The test reads the binary PGM that pdftoppm writes, as it stands.
    cp "$work/$name.pgm" "tests/fixtures/examples/$name.pgm"
    echo "tests/fixtures/examples/$name.pgm"
    cp "$work/$name.pdf" "tests/fixtures/examples/$name.pdf"
    echo "tests/fixtures/examples/$name.pdf"
  fi
done
