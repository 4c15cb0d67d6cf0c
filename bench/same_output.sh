#!/usr/bin/env bash
# Checks that two builds of the program give the same results: the same PDF
# bytes, log lines and exit status for the decks of examples/, every fixture
# deck under tests/fixtures/ and generated rich and typical decks (the rich
# one also as PDF 1.3 and 1.5, which use other encryption and object
# streams). Use it
# after a change that must not change the output, such as a speed-up:
#
#   bench/same_output.sh OLD_BINARY NEW_BINARY
#
# Environment: TQ_SAME_COUNT (cards of the generated decks, default 1000).
# Output that is not reproducible from run to run (encrypted documents) is
# compared by its log lines and status only. Prints one line per deck that
# differs and a summary; exits 1 when any deck differs.
set -uo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 OLD_BINARY NEW_BINARY" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
count=${TQ_SAME_COUNT:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"  # decks find examples/images and their includes from here

python3 bench/make_deck.py rich "$count" "$work/rich.xml"
python3 bench/make_deck.py typical "$count" "$work/typical.xml"
# One run per entry: the deck, then any further options.
decks=(examples/*.xml $(find tests/fixtures -name '*.xml' | sort) "$work/rich.xml" "$work/typical.xml"
  "$work/rich.xml -v 1.3" "$work/rich.xml -v 1.5")

# render BINARY RUN NAME: writes NAME.pdf, NAME.log and NAME.rc. The log is
# standard error without the time stamps and the source line numbers, which
# any edit of a source file moves, and with the output's name made the same.
render() {
  local deck options
  read -r deck options <<<"$2"
  # shellcheck disable=SC2086 # the options are separate words
  SOURCE_DATE_EPOCH=0 "$1" $options -i "$deck" -o "$work/$3.pdf" >/dev/null 2>"$work/$3.log"
  echo $? >"$work/$3.rc"
  sed -i -E "s|^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} ||; s/^\(([^|)]*)\|[0-9]+\)/(\1)/; s|$work/$3|OUT|g" \
    "$work/$3.log"
}

same=0
differ=0
for deck in "${decks[@]}"; do
  render "$old" "$deck" old
  render "$new" "$deck" new
  what=""
  cmp -s "$work/old.rc" "$work/new.rc" || what+=" status"
  cmp -s "$work/old.log" "$work/new.log" || what+=" log"
  if [[ -e $work/old.pdf || -e $work/new.pdf ]] && ! cmp -s "$work/old.pdf" "$work/new.pdf"; then
    render "$old" "$deck" again
    if cmp -s "$work/old.pdf" "$work/again.pdf"; then what+=" pdf"; fi
  fi
  if [[ -n $what ]]; then
    echo "differs:$what: $deck"
    [[ $what == *log* ]] && diff "$work/old.log" "$work/new.log" | head -5
    differ=$((differ + 1))
  else
    same=$((same + 1))
  fi
  rm -f "$work"/old.* "$work"/new.* "$work"/again.*
done
echo "$same decks the same, $differ differ"
[[ $differ -eq 0 ]]
