#!/usr/bin/env bash
# Cross-reader check: renders every page of every example deck with three
# independent PDF readers at 50 dpi in grey -- poppler (pdftoppm), mupdf
# (mutool draw) and ghostscript -- and reports, per deck, the largest pixel
# difference between any two readers, the mean difference and the share of
# pixels that differ by more than a quarter of the grey range. Every reader
# must open every file without an error; the status is 1 otherwise.
#
# Usage: scripts/readers.sh
# Not part of CI. Installs mupdf-tools and ghostscript when they are missing
# (with apt-get as root, otherwise it prints the command). The program is
# taken from $TQ_BINARY, or built in build/ as scripts/run.sh does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
TQ_ROOT=$root
. "$root/scripts/setup.sh"
TQ_PACKAGES="$TQ_PACKAGES mupdf-tools ghostscript"
tq_install_packages
if [[ -z ${TQ_BINARY:-} ]]; then
  tq_build "$root/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
  TQ_BINARY=$root/build/tavroquenel
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
status=0
printf '%-20s %6s %-22s %8s %8s %10s\n' deck pages readers 'max diff' 'mean' '>64 (%)'
for deck in examples/*.xml; do
  name=$(basename "$deck" .xml)
  pdf=$work/$name.pdf
  "$TQ_BINARY" -i "$deck" -o "$pdf"
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  mkdir -p "$work/$name"
  for ((p = 1; p <= pages; p++)); do
    pdftoppm -gray -r 50 -f "$p" -l "$p" -singlefile "$pdf" "$work/$name/poppler-$p" ||
      { echo "poppler failed on $deck page $p" >&2; status=1; }
    mutool draw -q -r 50 -c gray -o "$work/$name/mupdf-$p.pgm" "$pdf" "$p" 2>"$work/mupdf.err" ||
      { echo "mupdf failed on $deck page $p" >&2; cat "$work/mupdf.err" >&2; status=1; }
    if grep -qi error "$work/mupdf.err"; then echo "mupdf reported on $deck page $p:" >&2; cat "$work/mupdf.err" >&2; status=1; fi
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -r50 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -dFirstPage="$p" -dLastPage="$p" \
      -sOutputFile="$work/$name/gs-$p.pgm" "$pdf" >"$work/gs.out" 2>&1 ||
      { echo "ghostscript failed on $deck page $p" >&2; cat "$work/gs.out" >&2; status=1; }
    if [[ -s $work/gs.out ]]; then echo "ghostscript reported on $deck page $p:" >&2; cat "$work/gs.out" >&2; status=1; fi
  done
  python3 - "$work/$name" "$pages" "$name" <<'PY' || status=1
import itertools, sys
folder, pages, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def read_pgm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum; '#' comments skipped
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height]

readers = ("poppler", "mupdf", "gs")
for a, b in itertools.combinations(readers, 2):
    worst, total, far, count = 0, 0, 0, 0
    for p in range(1, pages + 1):
        wa, ha, pa = read_pgm(f"{folder}/{a}-{p}.pgm")
        wb, hb, pb = read_pgm(f"{folder}/{b}-{p}.pgm")
        if abs(wa - wb) > 1 or abs(ha - hb) > 1:
            print(f"{name}: page {p} is {wa}x{ha} in {a} but {wb}x{hb} in {b}", file=sys.stderr)
            sys.exit(1)
        for y in range(min(ha, hb)):
            ra, rb = pa[y * wa:y * wa + min(wa, wb)], pb[y * wb:y * wb + min(wa, wb)]
            for u, v in zip(ra, rb):
                d = abs(u - v)
                worst = max(worst, d)
                total += d
                far += d > 64
                count += 1
    print(f"{name:<20} {pages:6} {a + '/' + b:<22} {worst:8} {total / count:8.2f} {100 * far / count:10.2f}")
PY
done
exit $status
