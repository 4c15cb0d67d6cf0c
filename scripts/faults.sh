#!/usr/bin/env bash
# Output-file fault scenarios run against the program, with one table:
#   scenario, exit status, what became of the file that was there before,
#   leftovers (temporary files) in the output directory, and the verdict.
#
# Usage: scripts/faults.sh
# Environment: TQ_BINARY (program to test; default: build/ is built in
# release mode and its tavroquenel used).
# Scenarios that need root (a tiny tmpfs, a device node) print "skipped"
# when they cannot be set up. The status is 1 when a scenario fails.
set -euo pipefail
TQ_ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z ${TQ_BINARY:-} ]]; then
  . "$TQ_ROOT/scripts/setup.sh"
  tq_install_packages
  tq_build "$TQ_ROOT/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >&2
  TQ_BINARY=$TQ_ROOT/build/tavroquenel
fi
work=$(mktemp -d)
mounted=""
cleanup() {
  [[ -z $mounted ]] || umount "$mounted" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$TQ_ROOT"  # generated decks find examples/images from here

small_deck=$TQ_ROOT/tests/fixtures/document/a4_seven.xml
example_deck=$TQ_ROOT/examples/playing-cards.xml  # about 42 kB of PDF
long_deck=$work/long.xml  # runs long enough to be interrupted
python3 "$TQ_ROOT/bench/make_deck.py" typical 6000 "$long_deck"

status=0
rows=()
# row SCENARIO EXIT OLD_FILE LEFTOVERS EXPECTED_EXIT EXPECTED_OLD
row() {
  local verdict=ok
  [[ $2 == "$5" && $3 == "$6" && $4 == none ]] || { verdict=FAIL; status=1; }
  rows+=("$(printf '%-40s %-6s %-28s %-16s %s' "$1" "$2" "$3" "$4" "$verdict")")
}
skip() { rows+=("$(printf '%-40s %-6s %-28s %-16s %s' "$1" - - - "skipped ($2)")"); }

# Temporary files the program may leave beside its output.
leftovers() {
  local found
  found=$(find "$1" -maxdepth 1 \( -name '.tq-*' -o -name '*.tmp-*' \) -printf '%f ' | head -c 40)
  echo "${found:-none}"
}

is_pdf() { head -c 5 "$1" 2>/dev/null | grep -q '%PDF-' && qpdf --check "$1" >/dev/null 2>&1; }

# What became of the file at $1 that held "old file": kept, replaced by a
# valid PDF, or damaged.
old_file() {
  if [[ $(head -c 20 "$1" 2>/dev/null | tr -d '\0') == "old file" ]]; then echo kept
  elif is_pdf "$1"; then echo "replaced by a PDF"
  else echo damaged; fi
}

fresh_dir() { local d; d=$(mktemp -d "$work/case-XXXX"); echo "$d"; }

# A file size limit with SIGXFSZ ignored makes write(2) fail with EFBIG, as a
# full disk makes it fail with ENOSPC. The log goes to a pipe, which the
# limit does not touch.
for limit in 0 16; do
  d=$(fresh_dir); echo "old file" >"$d/out.pdf"
  rc=0; (trap '' XFSZ; ulimit -f "$limit"; "$TQ_BINARY" -i "$example_deck" -o "$d/out.pdf" 2>&1 | cat >/dev/null;
         exit "${PIPESTATUS[0]}") || rc=$?
  row "disk full after ${limit} kB (ulimit -f)" "$rc" "$(old_file "$d/out.pdf")" "$(leftovers "$d")" 1 kept
done

d=$(fresh_dir)
if mount -t tmpfs -o size=32k tmpfs "$d" 2>/dev/null; then
  mounted=$d
  echo "old file" >"$d/out.pdf"
  rc=0; "$TQ_BINARY" -i "$example_deck" -o "$d/out.pdf" 2>/dev/null || rc=$?
  row "disk full (32 kB tmpfs)" "$rc" "$(old_file "$d/out.pdf")" "$(leftovers "$d")" 1 kept
  umount "$d"; mounted=""
else
  skip "disk full (32 kB tmpfs)" "needs root"
fi

d=$(fresh_dir); mkdir "$d/real"; echo "old file" >"$d/real/deck.pdf"; ln -s real/deck.pdf "$d/link.pdf"
rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/link.pdf" 2>/dev/null || rc=$?
[[ -L $d/link.pdf ]] && kept_link="" || kept_link=" (link lost)"
row "symbolic link to an old file" "$rc" "$(old_file "$d/real/deck.pdf")$kept_link" "$(leftovers "$d/real")" 0 \
  "replaced by a PDF"

d=$(fresh_dir); ln -s new.pdf "$d/dangling.pdf"
rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/dangling.pdf" 2>/dev/null || rc=$?
result=$( [[ -L $d/dangling.pdf ]] && is_pdf "$d/new.pdf" && echo "link kept, target new" || echo "link lost")
row "symbolic link to no file yet" "$rc" "$result" "$(leftovers "$d")" 0 "link kept, target new"

d=$(fresh_dir)
if mknod "$d/null.pdf" c 1 3 2>/dev/null; then
  rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/null.pdf" 2>/dev/null || rc=$?
  result=$( [[ -c $d/null.pdf ]] && echo "device kept" || echo "device replaced")
  row "device node (null device)" "$rc" "$result" "$(leftovers "$d")" 0 "device kept"
else
  skip "device node (null device)" "needs root"
fi

d=$(fresh_dir)
rc=0; "$TQ_BINARY" -i "$small_deck" -o /dev/stdout 2>/dev/null | cat >"$d/piped" || rc=$?
result=$(is_pdf "$d/piped" && echo "PDF on the pipe" || echo "nothing")
rm -f "$d/piped"
row "/dev/stdout into a pipe" "$rc" "$result" "$(leftovers /dev)" 0 "PDF on the pipe"

d=$(fresh_dir); mkfifo "$d/pipe.pdf"
cat "$d/pipe.pdf" >"$d/received" &
reader=$!
rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/pipe.pdf" 2>/dev/null || rc=$?
wait "$reader" || true
result=$( [[ -p $d/pipe.pdf ]] && is_pdf "$d/received" && echo "FIFO kept, PDF read" || echo "FIFO replaced")
rm -f "$d/received"
row "FIFO with a reader" "$rc" "$result" "$(leftovers "$d")" 0 "FIFO kept, PDF read"

d=$(fresh_dir); echo "old file" >"$d/private.pdf"; chmod 600 "$d/private.pdf"
rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/private.pdf" 2>/dev/null || rc=$?
row "old file of mode 0600" "$rc" "$(old_file "$d/private.pdf"), mode $(stat -c %a "$d/private.pdf")" \
  "$(leftovers "$d")" 0 "replaced by a PDF, mode 600"

d=$(fresh_dir); long_name=$(printf 'n%.0s' $(seq 251)).pdf
rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/$long_name" 2>/dev/null || rc=$?
row "name of 255 bytes" "$rc" "$( is_pdf "$d/$long_name" && echo "written" || echo "not written")" \
  "$(leftovers "$d")" 0 written

d=$(fresh_dir)
rc=0; "$TQ_BINARY" -i "$small_deck" -o "$d/missing/out.pdf" 2>/dev/null || rc=$?
row "directory that does not exist" "$rc" "-" "$(leftovers "$d")" 1 "-"

d=$(fresh_dir); cp "$small_deck" "$d/deck.xml"
rc=0; "$TQ_BINARY" -i "$d/deck.xml" -o "$d/deck.xml" 2>/dev/null || rc=$?
result=$(cmp -s "$small_deck" "$d/deck.xml" && echo "deck kept" || echo "deck overwritten")
row "output is the input deck" "$rc" "$result" "$(leftovers "$d")" 1 "deck kept"

# A signal while the document is being built: the temporary file goes, the
# old file stays, and the program dies by that signal (status 128 + number).
# Job control keeps SIGINT deliverable to a background job.
set -m
for signal in INT TERM HUP; do
  d=$(fresh_dir); echo "old file" >"$d/out.pdf"
  "$TQ_BINARY" -i "$long_deck" -o "$d/out.pdf" 2>/dev/null &
  pid=$!
  for _ in $(seq 200); do
    [[ -n $(find "$d" -maxdepth 1 -name '.tq-*' -print -quit) ]] && break
    sleep 0.05
  done
  sleep 0.2
  kill -s "$signal" "$pid" 2>/dev/null || true
  rc=0; wait "$pid" || rc=$?
  row "SIG$signal during the run" "$rc" "$(old_file "$d/out.pdf")" "$(leftovers "$d")" \
    $((128 + $(kill -l "$signal"))) kept
done 2>/dev/null  # the shell's notices of the ended jobs
set +m

printf '%-40s %-6s %-28s %-16s %s\n' scenario exit "old file" leftovers verdict
printf '%s\n' "${rows[@]}"
exit $status
