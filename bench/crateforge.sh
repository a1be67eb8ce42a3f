#!/usr/bin/env bash
# Crateforge on a 100 MiB tree of 2,000 files (half text, half random bytes) under Wine, beside
# tar czf / tar xzf natively on the same tree (best of 3 each). Goal: each ratio <= 1.5.
# The program's times include Wine's start-up and the progress dialog; without a window manager
# (Xvfb) Wine waits up to 2 s for every hidden dialog to be withdrawn, so the silent pack (spack)
# and the unpack engine on its own are shown too. $1 = build folder.
set -euo pipefail
bin="$1/bin"
work=$(mktemp -d /tmp/fxbench-crateforge.XXXXXX)
trap 'rm -rf "$work"' EXIT
win() { echo "Z:${1//\//\\}"; }
cd "$bin"
wine ./bench_crateforge.exe make "$(win "$work/tree")"
echo "tree: $(find "$work/tree" -type f | wc -l) files, $(du -sb "$work/tree" | cut -f1) bytes"

# Each run prints "wall_ms cpu_ms" (user + system time of the process and its children); the
# machine may be shared, so the processor time is shown beside the wall-clock time.
timed() {
  local TIMEFORMAT='%R %U %S' out
  out=$( { time "$@" >/dev/null 2>&1 || true; } 2>&1 | tail -1)
  awk '{printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000}' <<<"$out"
}
best() { awk 'NR==1||$1<w{w=$1} NR==1||$2<c{c=$2} END{print w, c}'; }

ours_p=$(for i in 1 2 3; do timed wine ./Crateforge.exe pack FXLK "$(win "$work/tree")" "$(win "$work/ours.set")"; done | best)
ours_s=$(for i in 1 2 3; do timed wine ./Crateforge.exe spack FXLK "$(win "$work/tree")" "$(win "$work/ours.set")"; done | best)
sys_p=$(for i in 1 2 3; do timed tar czf "$work/sys.tgz" -C "$work/tree" .; done | best)
ours_u=$(for i in 1 2 3; do timed wine ./Crateforge.exe unpack FXLK "$(win "$work/ours.set")" "$(win "$work/out")"; done | best)
engine_u=$(for i in 1 2 3; do wine ./bench_crateforge.exe unpack "$(win "$work/ours.set")" "$(win "$work/out2")" | tr -d '\r' | awk '/unpack_ms/{print $2, "-"}'; done | best)
sys_u=$(for i in 1 2 3; do rm -rf "$work/sys"; mkdir "$work/sys"; timed tar xzf "$work/sys.tgz" -C "$work/sys"; done | best)

diff -r "$work/tree" "$work/out" >/dev/null && same=yes || same=NO
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{if (a == "-" || b == "-") print "-"; else printf "%.2f", a/b}'; }
row() {
  local label=$1 ours=($2) ref=($3)
  printf '%-38s %9s %9s %6s   %9s %9s %6s\n' "$label" "${ours[0]}" "${ref[0]}" "$(ratio "${ours[0]}" "${ref[0]}")" \
    "${ours[1]}" "${ref[1]}" "$(ratio "${ours[1]}" "${ref[1]}")"
}
printf '%-38s %9s %9s %6s   %9s %9s %6s\n' "100 MiB, 2,000 files (best of 3)" "ours ms" "tar ms" "ratio" "ours cpu" "tar cpu" "ratio"
row "pack (with dialog) vs tar czf" "$ours_p" "$sys_p"
row "spack (no window) vs tar czf" "$ours_s" "$sys_p"
row "unpack (with dialog) vs tar xzf" "$ours_u" "$sys_u"
row "unpack engine (in-process) vs tar xzf" "$engine_u" "$sys_u"
printf 'sizes: ours %s bytes, tar czf %s bytes; round trip identical: %s\n' \
  "$(stat -c %s "$work/ours.set")" "$(stat -c %s "$work/sys.tgz")" "$same"
echo "goal: each ratio <= 1.5"
