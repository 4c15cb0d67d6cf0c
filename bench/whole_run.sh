#!/usr/bin/env bash
# Whole-run speed: generates decks of 1000 and 10,000 cards on a4 with back
# pages, each card naming a template of a few shapes and texts, runs the
# program on each and prints cards per second and peak memory.
#
# Usage: bench/whole_run.sh [path to tavroquenel] [card counts...]
# Build a release binary first (scripts/run.sh builds build/tavroquenel).
set -euo pipefail
TQ_ROOT=$(cd "$(dirname "$0")/.." && pwd)
BINARY=${1:-$TQ_ROOT/build/tavroquenel}
shift || true
COUNTS=("${@:-1000 10000}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One deck of $1 cards written to $2.
generate_deck() {
  local count=$1 path=$2
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<brunhaven:tavro-quenel>'
    echo '  <unit base="mm"/>'
    echo '  <back side="width"/>'
    echo '  <templates>'
    echo '    <template id="frame">'
    echo '      <round-box x="2" y="2" width="59" height="84" radius="3" line-color="#000000" fill-color="#f0e8d0"/>'
    echo '      <circle x="31.5" y="60" radius="12" line-color="#802020"/>'
    echo '      <line x1="5" y1="40" x2="58" y2="40" color="#404040" width="0.5"/>'
    echo '      <text x="5" y="70" width="53" height="10" size="12" color="#000000">Card <value>$CARD_INDEX</value></text>'
    echo '      <text x="5" y="10" width="53" height="25" size="8" color="#202020">A few words of rules text that wrap over lines.</text>'
    echo '    </template>'
    echo '    <template id="back"><box x="0" y="0" width="63" height="88" fill-color="#203060"/></template>'
    echo '  </templates>'
    echo '  <deck>'
    echo '    <paper type="a4"/>'
    echo '    <hidden-ditch odd="#e0e0e0" even="#202020"/>'
    echo '    <cardsize width="63" height="88"/>'
    for ((i = 0; i < count; i++)); do echo '    <card template="frame" back="back"/>'; done
    echo '  </deck>'
    echo '</brunhaven:tavro-quenel>'
  } >"$path"
}

printf '%8s %10s %14s %12s\n' cards seconds cards/second 'peak RSS MB'
for count in ${COUNTS[*]}; do
  generate_deck "$count" "$WORK/deck.xml"
  /usr/bin/time -f '%e %M' -o "$WORK/time" "$BINARY" -i "$WORK/deck.xml" -o "$WORK/deck.pdf" 2>"$WORK/log" ||
    { echo "run failed:"; cat "$WORK/log"; exit 1; }
  read -r seconds kilobytes <"$WORK/time"
  awk -v n="$count" -v s="$seconds" -v k="$kilobytes" \
    'BEGIN { printf "%8d %10.2f %14.0f %12.1f\n", n, s, (s > 0 ? n / s : 0), k / 1024 }'
done
