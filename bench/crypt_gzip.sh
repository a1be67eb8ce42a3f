#!/usr/bin/env bash
# A 64 MiB mixed file through GZipDeflateToFile / GZipInflateFromFile under Wine, beside the
# system's gzip -6 / gzip -d on the same file (best of 3 each). Goal: each ratio <= 1.5, and the
# output passes gzip -t. $1 = build folder.
set -euo pipefail
bin="$1/bin"
work=$(mktemp -d /tmp/fxbench-gzip.XXXXXX)
trap 'rm -rf "$work"' EXIT
win() { echo "Z:${1//\//\\}"; }
exe="$bin/bench_crypt_gzip.exe"
wine "$exe" make "$(win "$work/in.bin")" 64 >/dev/null

best() { sort -n | head -1; }
ms_now() { date +%s%N; }
ours_d=$(for i in 1 2 3; do wine "$exe" deflate "$(win "$work/in.bin")" "$(win "$work/ours.gz")" | tr -d '\r' | awk '/deflate_ms/{print $2}'; done | best)
ours_i=$(for i in 1 2 3; do wine "$exe" inflate "$(win "$work/ours.gz")" "$(win "$work/ours.out")" | tr -d '\r' | awk '/inflate_ms/{print $2}'; done | best)
sys_d=$(for i in 1 2 3; do t0=$(ms_now); gzip -6 -c "$work/in.bin" > "$work/sys.gz"; echo $(( ($(ms_now) - t0) / 1000000 )); done | best)
sys_i=$(for i in 1 2 3; do t0=$(ms_now); gzip -d -c "$work/sys.gz" > "$work/sys.out"; echo $(( ($(ms_now) - t0) / 1000000 )); done | best)

gzip -t "$work/ours.gz" && valid=yes || valid=NO
cmp -s "$work/in.bin" "$work/ours.out" && same=yes || same=NO
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }
printf '%-34s %10s %10s %7s\n' "64 MiB mixed file" "ours ms" "gzip ms" "ratio"
printf '%-34s %10s %10s %7s\n' "compress (GZipDeflateToFile)" "$ours_d" "$sys_d" "$(ratio "$ours_d" "$sys_d")"
printf '%-34s %10s %10s %7s\n' "decompress (GZipInflateFromFile)" "$ours_i" "$sys_i" "$(ratio "$ours_i" "$sys_i")"
printf 'sizes: ours %s bytes, gzip -6 %s bytes; gzip -t on ours: %s; round trip identical: %s\n' \
  "$(stat -c %s "$work/ours.gz")" "$(stat -c %s "$work/sys.gz")" "$valid" "$same"
echo "goal: each ratio <= 1.5"
