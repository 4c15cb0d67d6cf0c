#!/usr/bin/env bash
# Checks that two builds of the program write the same PDF bytes: the
# examples, every fixture deck that renders, and the rich generated deck at
# 1000 cards (more with TQ_SAME_RICH_COUNTS) as PDF 1.4, 1.3 and 1.5 (object
# streams), each run with both binaries from the repository root with
# SOURCE_DATE_EPOCH=0. Prints one line per deck
# that differs (or that one binary renders and the other refuses) and a
# closing count; exits 1 when any deck differs.
#
# Usage: bench/same_output.sh OLD_BINARY NEW_BINARY
set -uo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 OLD_BINARY NEW_BINARY" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
export SOURCE_DATE_EPOCH=0

# One run per entry: the deck, then any further options.
runs=(examples/*.xml)
while IFS= read -r deck; do runs+=("$deck"); done < <(find tests/fixtures -name '*.xml' | sort)
for count in ${TQ_SAME_RICH_COUNTS:-1000}; do
  python3 bench/make_deck.py rich "$count" "$work/rich-$count.xml"
  runs+=("$work/rich-$count.xml" "$work/rich-$count.xml -v 1.3" "$work/rich-$count.xml -v 1.5")
done

same=0 differ=0 refused=0
# render_both RUN: writes old.pdf and new.pdf; sets old_status, new_status.
render_both() {
  local deck options
  read -r deck options <<<"$1"
  # shellcheck disable=SC2086 # the options are separate words
  "$old" -q $options -i "$deck" -o "$work/old.pdf" >/dev/null 2>&1
  old_status=$?
  # shellcheck disable=SC2086
  "$new" -q $options -i "$deck" -o "$work/new.pdf" >/dev/null 2>&1
  new_status=$?
}

for run in "${runs[@]}"; do
  render_both "$run"
  # An encrypted document's ID comes from the clock's second: two runs on
  # either side of a second differ. A deck that differs is run once more.
  cmp -s "$work/old.pdf" "$work/new.pdf" || render_both "$run"
  if [[ $old_status -ne 0 && $new_status -ne 0 ]]; then
    refused=$((refused + 1))
  elif [[ $old_status -ne $new_status ]]; then
    echo "status $old_status -> $new_status: $run"
    differ=$((differ + 1))
  elif cmp -s "$work/old.pdf" "$work/new.pdf"; then
    same=$((same + 1))
  else
    echo "bytes differ: $run"
    differ=$((differ + 1))
  fi
  rm -f "$work/old.pdf" "$work/new.pdf"
done
echo "$same same, $differ differ, $refused refused by both"
[[ $differ -eq 0 ]]
