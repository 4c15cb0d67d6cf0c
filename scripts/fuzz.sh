#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ with clang and runs each one for
# a while, one after the other.
#
# Usage: scripts/fuzz.sh SECONDS [TARGET...]
#   TARGET: xml image afm type1 font font_embed eval_attribute deck csv workbook data_text art cell_markup (default: all of them)
#   scripts/fuzz.sh TARGET SECONDS is accepted too.
#
# TQ_FUZZ_RELEASE=1 optimises like a release build (-O2) and keeps the
# assertions (no NDEBUG), in build-fuzz-release/; TQ_FUZZ_TIMEOUT sets the
# seconds one input may take (default 20; raise it on a busy machine).
#
# Not part of CI. Everything lands in build-fuzz/: the CMake tree with one
# program per target (fuzz_TARGET), its corpus (corpus-TARGET, seeded from the fixtures
# and the examples) and findings (crash-*, leak-*, timeout-*, oom-* in
# build-fuzz/findings-TARGET/). A summary line per target ends the run, and
# the status is 1 when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
all_targets=(xml image afm type1 font font_embed eval_attribute deck csv workbook data_text art cell_markup)

if [[ $# -ge 2 && ! $1 =~ ^[0-9]+$ && $2 =~ ^[0-9]+$ ]]; then set -- "$2" "$1"; fi
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${all_targets[@]}")

command -v clang++ >/dev/null || { echo "clang++ is needed: sudo apt-get install clang" >&2; exit 2; }
for target in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $target "* ]] || { echo "unknown fuzz target: $target" >&2; exit 2; }
done
out="$root/build-fuzz"
optimise="-O1 -g"
if [[ ${TQ_FUZZ_RELEASE:-0} == 1 ]]; then out="$root/build-fuzz-release"; optimise="-O2 -g"; fi
TQ_ROOT=$root
. "$root/scripts/setup.sh"
# CMake builds the targets (tests/fuzz/fuzz_TARGET.cpp) with the layers they
# need, every source compiled with coverage and the sanitizers (TQ_FUZZ).
echo "== building ${targets[*]}" >&2
TQ_TARGETS="${targets[*]/#/fuzz_}" CMAKE_BUILD_PARALLEL_LEVEL=2 tq_build "$out" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=$optimise" -DTQ_FUZZ=ON \
  -DBUILD_TESTING=OFF >&2

seed_corpus() {
  local target=$1 dir="$out/corpus-$1" f
  mkdir -p "$dir"
  case "$target" in
    xml) cp -n "$root"/tests/fixtures/xml/*.xml "$dir/" 2>/dev/null || true ;;
    image)  # the first byte picks the decoder: 0 PNG, 1 PNG mask, 2 GIF, 3 JPEG
      for f in "$root"/tests/fixtures/images/*.png "$root"/tests/fixtures/shapes/*.png "$root"/examples/images/*.png; do
        { printf '\0'; cat "$f"; } >"$dir/png_$(basename "$f")"
        { printf '\1'; cat "$f"; } >"$dir/mask_$(basename "$f")"
      done
      for f in "$root"/tests/fixtures/images/*.gif "$root"/examples/images/*.gif; do
        { printf '\2'; cat "$f"; } >"$dir/gif_$(basename "$f")"
      done
      for f in "$root"/examples/images/*.jpg; do
        { printf '\3'; cat "$f"; } >"$dir/jpg_$(basename "$f")"
        # cut short: no end of image marker, and cut inside the first scan
        { printf '\3'; head -c "$(($(stat -c %s "$f") - 2))" "$f"; } >"$dir/jpg_no_eoi_$(basename "$f")"
        { printf '\3'; head -c 2000 "$f"; } >"$dir/jpg_cut_$(basename "$f")"
      done ;;
    afm)
      cp -n "$root"/tests/fixtures/fonts/*.afm "$dir/" 2>/dev/null || true
      for f in "$root"/examples/fonts/*.afm; do head -c 6000 "$f" >"$dir/head_$(basename "$f")"; done ;;
    type1)  # a small font of the raw binary form: cleartext, eexec part, zeros
      { printf '%%!PS-AdobeFont-1.0: Seed 001\n/FontName /Seed def\ncurrentfile eexec\n'
        head -c 300 /dev/urandom; printf '\n'
        for _ in $(seq 8); do printf '0000000000000000000000000000000000000000000000000000000000000000\n'; done
        printf 'cleartomark\n'; } >"$dir/raw.t1"
      head -c 4000 "$root"/examples/fonts/*.t1 >"$dir/head.t1"
      # a PFA whose eexec part is text, not a font program, with its trailer
      { printf '%%!PS-AdobeFont-1.0: Garbage\ncurrentfile eexec\n'; printf 'not an encrypted font %.0s' $(seq 20)
        printf '\n'; for _ in $(seq 8); do printf '%064d\n' 0; done; printf 'cleartomark\n'; } >"$dir/garbage.pfa" ;;
    font | font_embed)  # face 0 of small fonts of both outline kinds, and a cut one
      { printf '\0'; cat /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf; } >"$dir/truetype.ttf"
      { printf '\0'; cat "$root"/examples/fonts/*.otf; } >"$dir/example.otf"
      { printf '\0'; head -c 20000 /usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf; } >"$dir/cut.otf"
      { printf '\0'; cat /usr/share/fonts/opentype/urw-base35/D050000L.otf; } >"$dir/dingbats.otf" ;;
    eval_attribute)
      local n=0 line
      while IFS= read -r line; do printf '%s' "$line" >"$dir/seed$((n++))"; done <<'SEEDS'
2 + 3 * 4
$CARD_INDEX * 2mm + width($CARD) / 3
"Total: " + 3
var("LABEL" + 3)
landscape($A4)
#ff8000 - $BLACK * 0.5
10x-5mm + 1cm
sin(30) + asin(0.5) % 7
string(1in) + string($RED)
element("63x88mm")
color("#102030") + color(0.25)
strlen("abc") / 0
( 1 + 2 ) * 3, 4) 5
SEEDS
      ;;
    csv)  # the first byte is the separator
      for f in "$root"/examples/monsters/*.csv; do { printf ','; cat "$f"; } >"$dir/$(basename "$f")"; done
      printf ';a;"b\n""c"""\r\n1;"2\n3";4\n\n' >"$dir/semicolon.csv"
      printf '\t\xef\xbb\xbfa\tb\n1\t2\n"open\n' >"$dir/tabs.tsv" ;;
    workbook)  # the first byte picks XLSX (0) or ODS (1), +2 for markup; NUL ends the sheet part
      for f in "$root"/tests/fixtures/data/kinds.xlsx; do
        { printf '\0'; unzip -p "$f" xl/worksheets/sheet2.xml; printf '\0'; unzip -p "$f" xl/sharedStrings.xml; } \
          >"$dir/kinds_xlsx"
      done
      { printf '\1'; unzip -p "$root"/tests/fixtures/data/kinds.ods content.xml; } >"$dir/kinds_ods"
      styled="$root"/tests/fixtures/data/styled
      { printf '\2'; unzip -p "$styled.xlsx" xl/worksheets/sheet1.xml; printf '\0'; unzip -p "$styled.xlsx" xl/sharedStrings.xml; } \
        >"$dir/styled_xlsx"
      { printf '\3'; unzip -p "$styled.ods" content.xml; } >"$dir/styled_ods" ;;
    data_text)  # the first byte picks the encoding: 0 guess, 2 windows-1252, 5 UTF-16
      for f in "$root"/examples/monsters/*.csv; do { printf '\0'; cat "$f"; } >"$dir/$(basename "$f")"; done
      printf '\0Name;Cost\nCaf\xe9;1\n\x80;2\n' >"$dir/latin.csv"
      printf '\5\xff\xfeN\0;\0C\0\n\0\xe9\0;\0001\0' >"$dir/utf16.csv" ;;
    art)  # the first byte picks the kind: 0 SVG, 1 PDF
      for f in "$root"/tests/fixtures/art/*.svg "$root"/examples/art/*.svg; do
        [[ -e $f ]] || continue
        { printf '\0'; cat "$f"; } >"$dir/svg_$(basename "$f")"
      done
      for f in "$root"/tests/fixtures/art/*.pdf "$root"/examples/art/*.pdf; do
        [[ -e $f ]] || continue
        { printf '\1'; cat "$f"; } >"$dir/pdf_$(basename "$f")"
      done ;;
    cell_markup)  # a cell's text, short forms and tags
      local n=0 line
      while IFS= read -r line; do printf '%s' "$line" >"$dir/seed$((n++))"; done <<'SEEDS'
**Taunt.** Deal 3 :sword: damage to an *exhausted* unit.
<b>Guard.</b> Gain 2 <icon id="coin" alt="(coin)"/> now.
<span font="Title" size="120%" color="#aa0000" char-space="0.2pt">big <i>and</i> red</span><br/>next<p/>
a &lt; b &amp;nbsp; c <u>under</u> <s>struck</s> \*5\* at 10\:30
<b>open <i>nested</b></i> </close>
SEEDS
      ;;
    deck)
      cp -n "$root"/examples/*.xml "$dir/" 2>/dev/null || true
      for f in "$root"/tests/fixtures/document/*.xml "$root"/tests/fixtures/text/*.xml; do
        cp -n "$f" "$dir/fixture_$(basename "$f")"
      done
      # One bad value each: settings the PDF layer refuses, decks that cannot
      # be a page, huge angles, unusable passwords, includes of no regular file.
      local n=0 body huge=1$(printf '%0308d' 0)
      while IFS= read -r body; do
        printf '<brunhaven:tavro-quenel><unit base="mm"/>%s</brunhaven:tavro-quenel>\n' "${body//HUGE/$huge}" \
          >"$dir/bad_value$((n++)).xml"
      done <<'DECKS'
<deck><paper type="a4"/><cardsize width="63" height="88"/><card><box x="1" y="1" width="9" height="9" fill-color="#ff0000" opacity=""/></card></deck>
<deck><paper type="a4"/><cardsize width="63" height="88"/><card><box x="1" y="1" width="9" height="9" fill-color="#ff0000" blendmode="Multiplyy"/></card></deck>
<deck><paper type="a4"/><cardsize width="63" height="88"/><card><text x="1" y="1" width="50" height="9" size="9" color="#000000" font="Helvetica" align="Center" h-scale="0">A</text></card></deck>
<fonts><font id="" outline="examples/fonts/Z003-MediumItalic.t1" metrics="examples/fonts/Z003-MediumItalic.afm"/></fonts><deck><paper type="a4"/><cardsize width="63" height="88"/><card/></deck>
<deck><paper type="a4"/><cardsize width="63" height="88" space="inf"/><card/></deck><deck><paper type="a4" margin="-1e308"/><cardsize width="63" height="88"/><card/></deck>
<deck><paper width="HUGE" height="297"/><cardsize width="63" height="88"/><card/></deck><deck><paper type="a4"/><cardsize width="63" height="88"/><card/></deck>
<deck><paper type="a4"/><cardsize width="63" height="88"/><card><box x="9" y="9" width="20" height="9" fill-color="#ff0000" rotation="HUGE"/></card></deck>
<pdf version="1.7" master-password="a" user-password="a"/><includes><include file="/dev/zero"/></includes><deck><paper type="a4"/><cardsize width="63" height="88"/><card/></deck>
DECKS
      ;;
  esac
}

status=0
summary=()
for target in "${targets[@]}"; do
  seed_corpus "$target"
  findings="$out/findings-$target"
  mkdir -p "$findings"
  max_len=65536
  [[ $target == deck ]] && max_len=32768
  [[ $target == font || $target == font_embed ]] && max_len=409600  # whole fonts, the TrueType seed included
  echo "== running fuzz_$target for ${seconds}s" >&2
  set +e
  (cd "$findings" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$out/fuzz_$target" -max_total_time="$seconds" -timeout="${TQ_FUZZ_TIMEOUT:-20}" -rss_limit_mb=2048 \
    -max_len=$max_len -print_final_stats=1 "$out/corpus-$target") >"$out/log-$target.txt" 2>&1
  rc=$?
  set -e
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log-$target.txt" | grep -o '[0-9]*$' || echo '?')
  found=$(find "$findings" -maxdepth 1 -type f | wc -l)
  summary+=("$(printf '%-16s exit %-3s executions %-10s findings %s' "$target" "$rc" "$execs" "$found")")
  [[ $rc -eq 0 && $found -eq 0 ]] || status=1
done
printf '%s\n' "${summary[@]}"
exit $status
