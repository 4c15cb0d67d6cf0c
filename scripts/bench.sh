#!/usr/bin/env bash
# Performance report: builds the release tree, runs every benchmark program
# (bench_*) and whole runs of generated decks, and prints one table:
#   case, wall time, processor time (user + system), rate (cards/s, pages/s or
#   the benchmark's own unit, from the wall time), peak RSS (from
#   /usr/bin/time -v), output size and deck file size. On a shared machine
#   the processor time is the steadier figure.
#
# Usage: scripts/bench.sh
# Environment: TQ_BUILD (release tree, default build/), TQ_JOBS (build jobs,
# default 2), TQ_BENCH_COUNTS (card counts of the typical decks, default
# "100 1000 10000"), TQ_BENCH_RICH_COUNTS (card counts of the rich decks,
# default "1000 10000 100000"), TQ_BENCH_PROGRAMS (0 skips the bench_*
# programs), TQ_BENCH_BASE (the tavroquenel binary of another tree, for
# example an older commit: every whole run is made with it too, side by side,
# up to TQ_BENCH_BASE_MAX cards, default 10000).
# Not part of CI; the numbers depend on the machine (see bench/README.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
TQ_ROOT=$root
. "$root/scripts/setup.sh"
tq_install_packages
build=${TQ_BUILD:-$root/build}
# The release tree of scripts/run.sh, whose benchmarks are on by default.
CMAKE_BUILD_PARALLEL_LEVEL=${TQ_JOBS:-2} tq_build "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
counts=${TQ_BENCH_COUNTS:-100 1000 10000}
rich_counts=${TQ_BENCH_RICH_COUNTS:-1000 10000 100000}
distinct_counts=${TQ_BENCH_DISTINCT_COUNTS:-20000}
base=${TQ_BENCH_BASE:-}
base_max=${TQ_BENCH_BASE_MAX:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"  # the generated decks find examples/images from here

rows=()
# row CASE SECONDS RATE RSS_KB SIZE_BYTES [DECK_BYTES]; the processor time is
# that of the last timed run, or "-" for rows of a program's own cases.
row() {
  local cpu=-
  [[ $2 == - ]] || cpu=$CPU_USED
  rows+=("$(awk -v c="$1" -v s="$2" -v u="$cpu" -v r="$3" -v k="$4" -v b="$5" -v d="${6:--}" '
    function bytes(n) { return (n == "-") ? "-" : (n >= 1048576 ? sprintf("%.1f MB", n / 1048576) : sprintf("%.0f kB", n / 1024)) }
    function secs(n) { return (n == "-") ? "-" : sprintf("%.2f s", n) }
    BEGIN {
    rss = (k == "-") ? "-" : sprintf("%.1f MB", k / 1024);
    printf "%-40s %11s %11s %18s %12s %10s %10s", c, secs(s), secs(u), r, rss, bytes(b), bytes(d) }')")
}

# timed OUTPUT_LOG COMMAND...: runs under /usr/bin/time -v; sets SECONDS_USED,
# CPU_USED and RSS_KB.
timed() {
  local log=$1
  shift
  /usr/bin/time -v -o "$work/time" "$@" >"$log" 2>&1 || { echo "failed: $*" >&2; cat "$log" >&2; exit 1; }
  SECONDS_USED=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time")
  CPU_USED=$(awk -F': ' '/(User|System) time/ { s += $2 } END { print s }' "$work/time")
  RSS_KB=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
}

echo "== benchmark programs" >&2
programs=("$build"/bench_*)
[[ ${TQ_BENCH_PROGRAMS:-1} != 0 ]] || programs=()
for program in "${programs[@]}"; do
  [[ -x $program ]] || { echo "no benchmark programs: Google Benchmark is missing" >&2; break; }
  name=$(basename "$program")
  case "$name" in
    bench_pdf_pages)
      timed "$work/$name.log" "$program" "$work/pages.pdf" 1000
      rate=$(grep -o '([0-9]* pages/s)' "$work/$name.log" | head -1 | tr -d '()')
      row "$name (1000 pages)" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/pages.pdf")" ;;
    bench_xml_read)
      timed "$work/$name.log" "$program" 20
      rate=$(awk 'NR > 1 && $NF > m { m = $NF } END { printf "max %.1f ms/MB", m }' "$work/$name.log")
      row "$name (20 MB shapes)" "$SECONDS_USED" "$rate" "$RSS_KB" - ;;
    bench_expr_bench)  # Google Benchmark: one row per benchmark, time per iteration
      timed "$work/$name.log" "$program" --benchmark_format=csv --benchmark_min_time=0.2
      row "$name (whole program)" "$SECONDS_USED" - "$RSS_KB" -
      while IFS=, read -r bname _ real _ unit _; do
        row "  ${bname//\"/}" - "$real $unit/iter" - -
      done < <(grep '^"' "$work/$name.log") ;;
    *)  # programs that print their own table (shown above the summary)
      timed "$work/$name.log" "$program"
      row "$name" "$SECONDS_USED" "see its table" "$RSS_KB" - ;;
  esac
  { echo "-- $name"; cat "$work/$name.log"; }
done

echo "== whole runs" >&2
# whole_run LABEL BINARY KIND COUNT: one run of a generated deck, one row.
whole_run() {
  local label=$1 binary=$2 kind=$3 count=$4
  [[ -f $work/$kind-$count.xml ]] || python3 bench/make_deck.py "$kind" "$count" "$work/$kind-$count.xml"
  timed "$work/run.log" "$binary" -i "$work/$kind-$count.xml" -o "$work/deck.pdf"
  local pages rate
  pages=$(pdfinfo "$work/deck.pdf" | awk '/^Pages:/ { print $2 }')
  rate=$(awk -v n="$count" -v s="$SECONDS_USED" 'BEGIN { printf "%.0f cards/s", (s > 0 ? n / s : 0) }')
  row "$label$kind $count cards ($pages pages)" "$SECONDS_USED" "$rate" "$RSS_KB" \
    "$(stat -c %s "$work/deck.pdf")" "$(stat -c %s "$work/$kind-$count.xml")"
}

# deck_runs KIND COUNT: the run of this tree, then the base tree's beside it.
deck_runs() {
  whole_run "" "$build/tavroquenel" "$1" "$2"
  if [[ -n $base && $2 -le $base_max ]]; then whole_run "base: " "$base" "$1" "$2"; fi
  rm -f "$work/$1-$2.xml"
}

for count in $counts; do deck_runs typical "$count"; done
for count in $rich_counts; do deck_runs rich "$count"; done
for count in $distinct_counts; do deck_runs distinct "$count"; done
deck_runs opentype 1000
python3 bench/make_deck.py flow 500 "$work/flow.xml"
timed "$work/run.log" "$build/tavroquenel" -i "$work/flow.xml" -o "$work/flow.pdf"
rate=$(awk -v s="$SECONDS_USED" 'BEGIN { printf "%.0f cards/s", (s > 0 ? 500 / s : 0) }')
row "text flow 500 cards (20000 words)" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/flow.pdf")" \
  "$(stat -c %s "$work/flow.xml")"

# The same cards from the rows of a CSV file and written out as card
# elements; the last column of the data row is its time against the other.
data_rows() {
  local count=10000 kind seconds_cards=0
  for kind in rows-cards rows-data; do
    python3 bench/make_deck.py "$kind" "$count" "$work/$kind.xml"
    timed "$work/run.log" "$build/tavroquenel" -i "$work/$kind.xml" -o "$work/$kind.pdf"
    [[ $kind == rows-cards ]] && seconds_cards=$SECONDS_USED
    rate=$(awk -v n="$count" -v s="$SECONDS_USED" -v c="$seconds_cards" -v k="$kind" 'BEGIN {
      r = (s > 0 ? n / s : 0); if (k == "rows-data" && c > 0) printf "%.0f cards/s, x%.2f", r, s / c;
      else printf "%.0f cards/s", r }')
    row "$kind $count cards" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/$kind.pdf")"
  done
}
data_rows

# Rule text marked up (a bold keyword, an italic word, two icons in 40
# words) against the same words in plain text; the last column of the
# marked-up row is its time against the plain one.
rules_markup() {
  local count=10000 kind seconds_plain=0
  for kind in rules-plain rules-markup; do
    python3 bench/make_deck.py "$kind" "$count" "$work/$kind.xml"
    timed "$work/run.log" "$build/tavroquenel" -i "$work/$kind.xml" -o "$work/$kind.pdf"
    [[ $kind == rules-plain ]] && seconds_plain=$SECONDS_USED
    rate=$(awk -v n="$count" -v s="$SECONDS_USED" -v c="$seconds_plain" -v k="$kind" 'BEGIN {
      r = (s > 0 ? n / s : 0); if (k == "rules-markup" && c > 0) printf "%.0f cards/s, x%.2f", r, s / c;
      else printf "%.0f cards/s", r }')
    row "$kind $count cards" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/$kind.pdf")"
  done
}
rules_markup
# PNG per card at 300 dpi against pdftoppm over the same one-card-per-page
# PDF (one core), then the program on one and on two workers; the rate
# column gives each against pdftoppm and two workers against one.
picture_rows() {
  local count=${TQ_BENCH_PICTURE_COUNT:-1000} reference one
  python3 bench/make_deck.py typical "$count" "$work/pictures.xml"
  "$build/tavroquenel" -q -i "$work/pictures.xml" --per-card -o "$work/per-card.pdf"
  mkdir -p "$work/pdftoppm"
  timed "$work/run.log" pdftoppm -r 300 -png "$work/per-card.pdf" "$work/pdftoppm/card"
  reference=$SECONDS_USED
  row "pdftoppm -r 300 -png $count cards" "$SECONDS_USED" \
    "$(awk -v n="$count" -v s="$SECONDS_USED" 'BEGIN { printf "%.0f cards/s", n / s }')" "$RSS_KB" \
    "$(du -sb "$work/pdftoppm" | cut -f1)"
  rm -rf "$work/pdftoppm"
  for jobs in 1 2; do
    timed "$work/run.log" "$build/tavroquenel" -q -i "$work/pictures.xml" --png "$work/png" --jobs "$jobs"
    [[ $jobs == 1 ]] && one=$SECONDS_USED
    row "--png $count cards, --jobs $jobs" "$SECONDS_USED" \
      "$(awk -v r="$reference" -v o="$one" -v s="$SECONDS_USED" -v j="$jobs" 'BEGIN {
        if (j == 1) printf "x%.2f pdftoppm", r / s; else printf "x%.2f one job", o / s }')" "$RSS_KB" \
      "$(du -sb "$work/png" | cut -f1)"
  done
  rm -rf "$work/png" "$work/per-card.pdf"
}
picture_rows
# Vector artwork: 1000 cards with an SVG frame and three recoloured SVG
# icons against the same cards with PNG images (rasterised at 300 dpi by
# rsvg-convert); the last column of the SVG row is its time against PNG.
art_rows() {
  local count=1000 kind seconds_png=0 name
  for name in frame sword shield coin; do
    rsvg-convert -d 300 -p 300 -o "$work/$name.png" "examples/art/$name.svg"
  done
  for kind in art-png art-svg; do
    python3 bench/make_deck.py "$kind" "$count" "$work/$kind.xml"
    timed "$work/run.log" "$build/tavroquenel" -i "$work/$kind.xml" -o "$work/$kind.pdf"
    [[ $kind == art-png ]] && seconds_png=$SECONDS_USED
    rate=$(awk -v n="$count" -v s="$SECONDS_USED" -v p="$seconds_png" -v k="$kind" 'BEGIN {
      r = (s > 0 ? n / s : 0); if (k == "art-svg" && p > 0) printf "%.0f cards/s, x%.2f", r, s / p;
      else printf "%.0f cards/s", r }')
    row "$kind $count cards (frame + 3 icons)" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/$kind.pdf")"
  done
}
command -v rsvg-convert >/dev/null && art_rows

# The live preview: a one-cell edit of a 500-card data deck, from the save to
# the changed card's new picture in headless Chromium, by the page's own clock.
serve_rows() {
  local modules=$build/browser/node_modules result
  bash "$root/scripts/setup_browser.sh" "$build/browser" >&2
  if [[ ! -x ${TQ_CHROMIUM:-/usr/bin/chromium} || ! -d $modules/puppeteer-core ]]; then
    echo "live preview row skipped: Chromium or puppeteer-core is missing" >&2
    return 0
  fi
  result=$(bash "$root/bench/serve_preview.sh" "$build/tavroquenel" "$modules" 500)
  row "--serve one-cell edit, 500 cards" - "${result%% min*}" - -
}
serve_rows

printf '\nnproc %s, %s\n' "$(nproc)" "$(uname -m)"
printf '%-40s %11s %11s %18s %12s %10s %10s\n' case time cpu rate 'peak RSS' output deck
printf '%s\n' "${rows[@]}"
