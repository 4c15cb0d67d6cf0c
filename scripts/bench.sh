#!/usr/bin/env bash
# Performance report: builds the release tree, runs every benchmark program
# (bench_*) and whole runs of generated decks, and prints one table:
#   case, wall time, rate (cards/s, pages/s or the benchmark's own unit),
#   peak RSS (from /usr/bin/time -v) and output size.
#
# Usage: scripts/bench.sh
# Environment: TQ_BUILD (release tree, default build/), TQ_JOBS (build jobs,
# default 2), TQ_BENCH_COUNTS
# (card counts of the whole runs, default "100 1000 10000").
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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"  # the generated decks find examples/images from here

rows=()
# row CASE SECONDS RATE RSS_KB SIZE_BYTES
row() {
  rows+=("$(awk -v c="$1" -v s="$2" -v r="$3" -v k="$4" -v b="$5" 'BEGIN {
    size = (b == "-") ? "-" : (b >= 1048576 ? sprintf("%.1f MB", b / 1048576) : sprintf("%.0f kB", b / 1024));
    time = (s == "-") ? "-" : sprintf("%.2f s", s); rss = (k == "-") ? "-" : sprintf("%.1f MB", k / 1024);
    printf "%-34s %11s %18s %12s %10s", c, time, r, rss, size }')")
}

# timed OUTPUT_LOG COMMAND...: runs under /usr/bin/time -v; sets SECONDS_USED and RSS_KB.
timed() {
  local log=$1
  shift
  /usr/bin/time -v -o "$work/time" "$@" >"$log" 2>&1 || { echo "failed: $*" >&2; cat "$log" >&2; exit 1; }
  SECONDS_USED=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
    for (i = 1; i <= n; i++) s = s * 60 + t[i]; print s }' "$work/time")
  RSS_KB=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
}

echo "== benchmark programs" >&2
for program in "$build"/bench_*; do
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
for count in $counts; do
  python3 bench/make_deck.py typical "$count" "$work/deck.xml"
  timed "$work/run.log" "$build/tavroquenel" -i "$work/deck.xml" -o "$work/deck.pdf"
  pages=$(pdfinfo "$work/deck.pdf" | awk '/^Pages:/ { print $2 }')
  rate=$(awk -v n="$count" -v s="$SECONDS_USED" 'BEGIN { printf "%.0f cards/s", (s > 0 ? n / s : 0) }')
  row "deck $count cards ($pages pages)" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/deck.pdf")"
done
python3 bench/make_deck.py flow 500 "$work/flow.xml"
timed "$work/run.log" "$build/tavroquenel" -i "$work/flow.xml" -o "$work/flow.pdf"
rate=$(awk -v s="$SECONDS_USED" 'BEGIN { printf "%.0f cards/s", (s > 0 ? 500 / s : 0) }')
row "text flow 500 cards (20000 words)" "$SECONDS_USED" "$rate" "$RSS_KB" "$(stat -c %s "$work/flow.pdf")"

printf '\nnproc %s, %s\n' "$(nproc)" "$(uname -m)"
printf '%-34s %11s %18s %12s %10s\n' case time rate 'peak RSS' output
printf '%s\n' "${rows[@]}"
