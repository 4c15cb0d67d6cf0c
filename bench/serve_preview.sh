#!/usr/bin/env bash
# The live preview's one-cell edit: a 500-card data deck served with --serve,
# watched by headless Chromium (tests/e2e/serve_browser.mjs, bench mode),
# whose page times each edit from the save of the CSV to the load of the
# changed card's new picture. Prints "median MS min MS max MS" of five edits.
#
# Usage: bench/serve_preview.sh TAVROQUENEL NODE_MODULES [CARDS]
# NODE_MODULES holds puppeteer-core (scripts/setup_browser.sh); Chromium is
# /usr/bin/chromium or $TQ_CHROMIUM.
set -euo pipefail
program=$1 modules=$2 cards=${3:-500}
root=$(cd "$(dirname "$0")/.." && pwd)
chromium=${TQ_CHROMIUM:-/usr/bin/chromium}
work=$(mktemp -d)
pid=
# Ends the server as Ctrl-C does; a server started while SIGINT is ignored
# (this script run as a background job) keeps ignoring it, so TERM follows.
cleanup() {
  if [[ -n $pid ]]; then
    kill -INT "$pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
cat >"$work/deck.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<brunhaven:tavro-quenel>
  <unit base="mm"/>
  <fonts default="Helvetica"/>
  <deck>
    <paper type="a4"/>
    <cardsize width="63" height="88"/>
    <cards data="cards.csv" template="frame"/>
  </deck>
  <templates>
    <template id="frame">
      <round-box x="2" y="2" width="59" height="84" radius="3" line-width="1.5" line-color="#336699" fill-color="#eef3f8"/>
      <text x="5" y="60" width="53" height="10" size="14" font="Helvetica-Bold" color="#1d3557" align="center"><value>$Name</value></text>
      <text x="5" y="30" width="53" height="8" size="9" font="Helvetica" color="#202020" align="center"><value>$Cost</value></text>
      <text x="5" y="12" width="53" height="15" size="9" font="Helvetica" color="#202020" align="center">Quick and cowardly; hunts in packs.</text>
    </template>
  </templates>
</brunhaven:tavro-quenel>
XML
{
  echo "Name,Cost"
  for ((i = 1; i <= cards; i++)); do echo "Card $i,1"; done
} >"$work/cards.csv"
# Started as a job of its own: a script's background commands otherwise
# ignore SIGINT, which ends the preview cleanly.
set -m
TMPDIR=$work "$program" --serve -q -d "$work" "$work/deck.xml" -o "$work/deck.pdf" >"$work/out" &
pid=$!
set +m
for _ in $(seq 600); do grep -q ' at http' "$work/out" 2>/dev/null && break; sleep 0.1; done
url=$(sed -n 's/.* at \(http[^ ]*\)$/\1/p' "$work/out" | head -1)
[[ -n $url ]] || { echo "the preview did not start" >&2; exit 1; }
TQ_CARDS=$cards node "$root/tests/e2e/serve_browser.mjs" "$modules" "$chromium" "$url" "$work" "$work/shot.png" bench |
  tail -1 | node -e '
    const r = JSON.parse(require("fs").readFileSync(0, "utf8"));
    const t = r.times.slice().sort((a, b) => a - b);
    console.log(`median ${t[Math.floor(t.length / 2)]} ms min ${t[0]} ms max ${t[t.length - 1]} ms, ${r.requests} picture request(s) per edit`);'
